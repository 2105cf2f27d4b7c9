// The three gun screens: the slot each one stores for the gun taken, ownership, the map load behind
// the gun store's progress bar, the carousel's tweens and the currency store's purchase.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/frontend/CharacterSelection.h"
#include "game/frontend/GunSelecltionScript.h"
#include "game/frontend/GunSelection.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/tween/TweenSystem.h"
#include "scenarios/frontend/FrontendGame.h"

using namespace frontendtest;

// Each case browses by script, then checks the stored slot and whether Nextbutton is offered. Guns
// 1, 4 and 9 are stored as 15 plus their number, so gun 4 gives 19 and gun 9 gives 24. A gun that
// is not owned leaves the slot alone and hides the button.
TEST(GunStore, StoresTheSlotOfEachOwnedGunBrowsedTo) {
  struct Case {
    const char* name;
    const char* steps;
    int slot;
    bool canTake;
  };
  // Two cases leave a stored slot untouched: going back to gun 0 keeps gun 4's 19 instead of
  // returning to 15, and gun 1 without BuyGun1 keeps gun 2's 17.
  const Case cases[] = {
      {"a fresh visit carries gun 0", "", 15, true},
      {"gun 4", "tap NextChar 4", 19, true},
      {"back to gun 0 keeps the last gun taken", "tap NextChar 4\ntap NextChar 0", 19, true},
      {"gun 1 is not owned", "tap NextChar 2\ntap Selectpistols\ntap SelectRifles\ntap NextChar 1", 17,
       false},
      {"gun 1 bought", "set BuyGun1 1\ntap NextChar 1", 16, true},
      {"gun 9", "tap Selectpistols\ntap NextChar 9", 24, true},
  };
  for (const Case& c : cases) {
    FrontendGame game;
    ASSERT_EQ(
        game.run(std::string("set SelectedGunIndex 3\nload GunStore\n") + c.steps +
                 "\nexpect int SelectedGunIndex " + std::to_string(c.slot) +
                 (c.canTake ? "\nexpect shown" : "\nexpect hidden") + " GunStore GunSelection.Nextbutton"),
        0)
        << c.name << ": " << game.errors();
  }
}

TEST(GunStore, BrowsingShowsOnlyThatGunAndTabsSwapTheirParts) {
  FrontendGame game;
  game.open("GunStore");
  ASSERT_EQ(game.run("tap Selectpistols\ntap NextChar 7"), 0) << game.errors();
  auto& store = game.screen<game::GunSelection>();
  // The four lists run in parallel by gun number, so after NextChar 7 only entry 7 of each may be
  // active; one left on from another gun fails at its index.
  for (const auto* list : {&store.GunGlows, &store.GunStats, &store.GunSNames, &store.GunModels})
    for (std::size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i]->activeSelf(), i == 7) << i;
  // Joins the indices of the active parts, so parts 0, 2 and 4 give 024. This stays unambiguous
  // only up to index 9, since 10 would read as 1 and 0.
  auto shown = [](const std::vector<engine::Ref<engine::SceneObject>>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i]->activeSelf()) out += std::to_string(i);
    return out;
  };
  EXPECT_EQ(shown(store.Pistols), "024");
  EXPECT_EQ(shown(store.rifles), "13");
  ASSERT_EQ(game.run("tap SelectRifles"), 0) << game.errors();
  EXPECT_EQ(shown(store.Pistols), "13");
  EXPECT_EQ(shown(store.rifles), "024");
  EXPECT_EQ(game.sounds().back(), "main_menu_click");
}

TEST(GunStore, SecondEpisodeMapLoadsBehindARisingProgressBar) {
  ContentWithMaps content;
  FrontendGame game(content.path());
  game.settings().setInt("Mode", 2);
  game.open("GunStore");
  auto& store = game.screen<game::GunSelection>();
  ASSERT_EQ(game.run("tap GoTOGameplay"), 0) << game.errors();
  EXPECT_EQ(store.sceneName, "DustIndia");
  EXPECT_TRUE(store.Loading->activeSelf());
  EXPECT_FALSE(store.Guns->activeSelf());
  std::vector<float> fills;
  // Stops after 120 frames, so a load that stalls fails the scene check below instead of hanging
  // the test.
  for (int i = 0; i < 120 && game.engine().scene().name() == "GunStore"; ++i) {
    game.frames(1);
    // Checked again after the frame, because that frame may have swapped the scene, and store
    // refers to a component of GunStore that must not be read once its scene is gone.
    if (game.engine().scene().name() == "GunStore") fills.push_back(store.bar->fillAmount);
  }
  EXPECT_EQ(game.engine().scene().name(), "DustIndia");
  ASSERT_GE(fills.size(), 3u);
  // Sorted order allows equal neighbours, so a bar stuck at one value would pass here; comparing
  // the first sample with the last is what demands a rise.
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_LT(fills.front(), fills.back());
  EXPECT_GT(fills.back(), 0.5f);
  auto* music = game.engine().find("Music")->get<engine::AudioSource>();
  EXPECT_EQ(music->volume, 0) << "the music stops for the mission";
}

TEST(GunStore, NoEpisodeChosenKeepsTheStoreUsable) {
  ContentWithMaps content;
  FrontendGame game(content.path());
  // Mode is left unset and counts as 0. The store has no map for it, so it logs that, keeps its
  // guns in view and goes on working: gun 3 is stored as 18 and the back button reaches
  // LevelSelection.
  ASSERT_EQ(
      game.run("wait 4.1\ntap WeaponSelection\nframes 1\nexpect scene GunStore\ntap GoTOGameplay\nframes 3\n"
               "expect scene GunStore\nexpect log GunStore: no map for Mode 0\n"
               "expect hidden GunStore GunSelection.Loading\nexpect shown GunStore GunSelection.Guns\n"
               "tap NextChar 3\nexpect int SelectedGunIndex 18\ntap BackTOGunSlection\nframes 1\n"
               "expect scene LevelSelection"),
      0)
      << game.errors();
}

// Walks from gun 0 to gun 3 and back. Guns 0, 2 and 3 store slots 2, 3 and 7, while gun 1 is
// locked and stores nothing.
TEST(GunCarousel, EachGunInViewStoresItsSlotAndTheEndsDoNothing) {
  FrontendGame game;
  ASSERT_EQ(game.run("set SelectedGunIndex 9\nload GunSelection\nexpect int SelectedGunIndex 2"), 0)
      << game.errors();
  auto& carousel = game.screen<game::GunSelecltionScript>();
  auto* tweens = game.engine().service<tween::TweenSystem>();
  std::size_t sounds = game.sounds().size();

  game.run("tap previousGun");
  EXPECT_EQ(game.sounds().size(), sounds) << "previousGun at gun 0 plays nothing";
  EXPECT_EQ(tweens->running(), 0u);

  struct Step {
    const char* button;
    int gun, slot;
    bool locked;
  };
  // Gun 1 appears twice with different slots: reached from gun 0 it keeps 2, reached from gun 2 it
  // keeps 3.
  const Step steps[] = {{"NextGun", 1, 2, true},     {"NextGun", 2, 3, false},
                        {"NextGun", 3, 7, false},    {"previousGun", 2, 3, false},
                        {"previousGun", 1, 3, true}, {"previousGun", 0, 2, false}};
  for (const Step& s : steps) {
    // The slide takes half a second, so 0.6 s lets it finish and the model's x can be held to 0
    // without a wide tolerance.
    ASSERT_EQ(game.run(std::string("tap ") + s.button + "\nwait 0.6"), 0) << game.errors();
    EXPECT_EQ(carousel.CurrentGun, s.gun);
    EXPECT_EQ(game.settings().getInt("SelectedGunIndex"), s.slot) << s.button << " to gun " << s.gun;
    EXPECT_EQ(carousel.LockImage->activeSelf(), s.locked);
    EXPECT_EQ(carousel.Nextbutton->activeSelf(), !s.locked);
    EXPECT_EQ(carousel.buybutton->activeSelf(), s.locked);
    EXPECT_FLOAT_EQ(carousel.GunModels[static_cast<std::size_t>(s.gun)]->transform.localPosition().x, 0);
    for (std::size_t i = 0; i < carousel.GunStats.size(); ++i)
      EXPECT_EQ(carousel.GunStats[i]->activeSelf(), static_cast<int>(i) == s.gun);
    if (s.gun == 3) {
      sounds = game.sounds().size();
      game.run("tap NextGun");
      EXPECT_EQ(game.sounds().size(), sounds) << "NextGun at gun 3 plays nothing";
      EXPECT_EQ(tweens->running(), 0u);
    }
  }
  EXPECT_EQ(game.run("expect label GunCarousel GunSelecltionScript.PriceText $ 300"), 0) << game.errors();
  // A gun index past either end (a hostile scene's CurrentGun) stores the nearest gun's slot.
  EXPECT_EQ(game::GunSelecltionScript::slotOf(-1), 2);
  EXPECT_EQ(game::GunSelecltionScript::slotOf(1 << 30), 7);
}

TEST(GunCarousel, NextGunSlidesTheGunOutAndTheNextInOverHalfASecond) {
  FrontendGame game;
  game.open("GunSelection");
  auto& carousel = game.screen<game::GunSelecltionScript>();
  // A quarter second is half of the slide, so both guns are caught midway: the old one at -2 on
  // its way to -4, the new one still 2 short of the centre.
  ASSERT_EQ(game.run("tap NextGun\nwait 0.25"), 0);
  float out = carousel.GunModels[0]->transform.localPosition().x;
  float in = carousel.GunModels[1]->transform.localPosition().x;
  EXPECT_NEAR(out, -2, 0.2);
  EXPECT_NEAR(in, 2, 0.2);
  ASSERT_EQ(game.run("wait 0.3"), 0);
  EXPECT_FLOAT_EQ(carousel.GunModels[0]->transform.localPosition().x, -4);
  EXPECT_FLOAT_EQ(carousel.GunModels[1]->transform.localPosition().x, 0);
}

TEST(CurrencyStore, BuysGunOneOnlyWhenTheBalanceCoversItsPrice) {
  struct Case {
    int balance;
    bool bought;
    int balanceAfter, slot;
  };
  // The price is 300, so 250 falls short, 300 just covers it and leaves 0, and 1000 leaves 700. A
  // refusal keeps 17, the slot the screen opens with; a purchase stores 16 for gun 1.
  const Case cases[] = {{250, false, 250, 17}, {300, true, 0, 16}, {1000, true, 700, 16}};
  for (const Case& c : cases) {
    FrontendGame game;
    game.settings().setInt("GameCurrency", c.balance);
    ASSERT_EQ(
        game.run(
            "load CharacterSelection\nexpect hidden GunShop CharacterSelection.ShirtPriceText\ntap NextChar 1\n"
            "expect shown GunShop CharacterSelection.buybutton\n"
            "expect label GunShop CharacterSelection.ShirtPriceText 300\ntap Buy\nexpect log Current Gun : "
            "0"),
        0)
        << game.errors();
    auto& shop = game.screen<game::CharacterSelection>();
    EXPECT_EQ(shop.ShirtPriceText->object().activeInHierarchy(), !c.bought) << "a price only on what is for sale";
    EXPECT_EQ(shop.PopUpNotEnough->activeSelf(), !c.bought);
    EXPECT_EQ(game.settings().getInt("BuyGun1"), c.bought ? 1 : 0);
    // The integer reads 0 for a key that was not written, so only asking for the key itself tells
    // a missing entry from a stored 0.
    EXPECT_EQ(game.settings().hasKey("BuyGun1"), c.bought) << "a refused purchase writes nothing";
    EXPECT_EQ(game.settings().getInt("GameCurrency"), c.balanceAfter);
    EXPECT_EQ(game.settings().getInt("SelectedGunIndex"), c.slot);
    EXPECT_EQ(shop.Nextbutton->activeSelf(), c.bought);
    EXPECT_EQ(shop.LockImage->activeSelf(), !c.bought);
    if (!c.bought) {
      EXPECT_EQ(game.run("tap ExitCashPopup\nexpect hidden GunShop CharacterSelection.PopUpNotEnough"), 0);
    }
  }
}

TEST(CurrencyStore, BrowsingPastTheLastModelMovesOnlyTheGlow) {
  FrontendGame game;
  ASSERT_EQ(
      game.run("load CharacterSelection\ntap NextChar 4\nexpect int SelectedGunIndex 20\ntap NextChar 9"), 0)
      << game.errors();
  auto& shop = game.screen<game::CharacterSelection>();
  // Gun 9 becomes BuyGunIndex and takes the glow, but the model, the stats and the stored slot
  // stay with gun 4, whose slot here is 20 and not the gun store's 19.
  EXPECT_EQ(shop.BuyGunIndex, 9);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(shop.GunGlows[i]->activeSelf(), i == 9);
    EXPECT_EQ(shop.GunModels[i]->activeSelf(), i == 4);
    EXPECT_EQ(shop.GunStats[i]->activeSelf(), i == 4);
  }
  EXPECT_EQ(game.settings().getInt("SelectedGunIndex"), 20);
}

TEST(CurrencyStore, SteppingBackStoresTheSameSlotAsBrowsing) {
  FrontendGame game;
  ASSERT_EQ(game.run("load CharacterSelection\nexpect int SelectedGunIndex 17"), 0) << game.errors();
  auto& shop = game.screen<game::CharacterSelection>();
  shop.currentGun = 3;
  shop.previousChar();
  EXPECT_EQ(shop.currentGun, 2);
  EXPECT_EQ(game.settings().getInt("SelectedGunIndex"), 18);
  ASSERT_EQ(game.run("wait 0.6"), 0);
  // The gun left behind ends off to the side at 16.61, 8.65 while gun 2 arrives at x 0; the 0.6 s
  // wait covers both moves.
  EXPECT_FLOAT_EQ(shop.GunModels[3]->transform.localPosition().x, 16.61f);
  EXPECT_FLOAT_EQ(shop.GunModels[3]->transform.localPosition().y, 8.65f);
  EXPECT_FLOAT_EQ(shop.GunModels[2]->transform.localPosition().x, 0);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(shop.GunStats[i]->activeSelf(), i == 2);
  // Gun 0 is the lower end: stepping back from it must not take the index to -1.
  shop.currentGun = 0;
  shop.previousChar();
  EXPECT_EQ(shop.currentGun, 0);
  EXPECT_EQ(game.run("tap NextChar 2\nexpect int SelectedGunIndex 18"), 0);
}

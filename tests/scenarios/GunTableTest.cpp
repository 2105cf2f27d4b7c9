// The gun table on the shipped content: each gun screen names the gun of the slot it stores, the
// rig's weapons take their stats from the table, and a fresh player carries only what he should.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "game/frontend/CharacterSelection.h"
#include "game/frontend/GunLabel.h"
#include "game/frontend/GunSelecltionScript.h"
#include "game/frontend/GunSelection.h"
#include "game/weapon/GunTable.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/touch/TouchControls.h"
#include "scenarios/ScenarioHarness.h"

namespace {

// Throws instead of using a gtest assertion because the function returns a reference, and the
// ASSERT macros only work in functions that return void. A missing table and an empty slot both
// end the test with the slot number in the message. Callers get a reference to the table's entry,
// not a copy.
const game::Gun& gunOf(scenario::ScenarioHarness& game, int slot) {
  const game::GunTable* table = game::GunTable::of(game.engine());
  const game::Gun* gun = table ? table->find(slot) : nullptr;
  if (!gun) throw std::runtime_error("no gun in slot " + std::to_string(slot));
  return *gun;
}

// Every label on show that rates or names the gun in view (not the list of gun buttons) names the
// stored slot's gun, and the button of the gun names it too.
void expectLabelsOf(scenario::ScenarioHarness& game, const std::string& what, const std::string& button) {
  // The slot is read back from the settings, so the labels are held against what the screen really
  // stored, not against a slot worked out from the button's number.
  int slot = game.engine().settings().getInt("SelectedGunIndex");
  const game::Gun& gun = gunOf(game, slot);
  int inView = 0;
  for (game::GunLabel* label : game.engine().findAll<game::GunLabel>()) {
    if (label->object().name == "Gun Label") continue;  // on a button of the list
    EXPECT_EQ(label->slot, slot) << what << ": '" << label->object().name << "' under '"
                                 << label->object().transform.parent()->name << "'";
    ++inView;
  }
  // A screen with no such label would pass the loop without one comparison, so at least one must
  // have been checked.
  EXPECT_GT(inView, 0) << what;
  // The carousel passes an empty name: it is stepped with NextGun and has no button per gun to
  // compare.
  if (button.empty()) return;
  engine::SceneObject* b = game.engine().find(button);
  // A failed ASSERT here leaves only this helper; the calling test carries on with its next gun.
  ASSERT_NE(b, nullptr) << what;
  EXPECT_EQ(b->child(0)->get<engine::Text>()->text, gun.name) << what;
}

}  // namespace

TEST(GunTable, EveryGunScreenNamesTheGunOfTheSlotItStores) {
  for (int g = 0; g <= 9; ++g) {
    // A new game for each gun, so neither the slot stored nor the tab opened for the previous gun
    // can carry over.
    scenario::ScenarioHarness store;
    // Guns 6 to 9 are reached through the pistols tab, which must be tapped first: gun 5 adds
    // nothing to the script, gun 6 adds the tap before "tap NextChar 6".
    std::string tab = g >= 6 ? "tap Selectpistols\n" : "";
    ASSERT_EQ(store.run("set BuyGun1 1\nload GunStore\nwait frames 1\n" + tab + "tap NextChar " + std::to_string(g)), 0)
        << store.errors();
    expectLabelsOf(store, "gun store, gun " + std::to_string(g), "NextChar " + std::to_string(g));
  }
  // The currency store's last gun moves only the glow and stores nothing, so it is never taken.
  for (int g = 0; g <= 8; ++g) {
    scenario::ScenarioHarness shop;
    ASSERT_EQ(shop.run("set BuyGun1 1\nload CharacterSelection\nwait frames 1\ntap NextChar " + std::to_string(g)), 0)
        << shop.errors();
    expectLabelsOf(shop, "currency store, gun " + std::to_string(g), "NextChar " + std::to_string(g));
  }
  // One game serves all four guns, since NextGun moves on from the gun in view. Gun 0 is checked
  // as the screen loads, then three taps lead to guns 1, 2 and 3 in order.
  scenario::ScenarioHarness carousel;
  ASSERT_EQ(carousel.run("set BuyGun1 1\nload GunSelection\nwait frames 1"), 0) << carousel.errors();
  for (int g = 0; g <= 3; ++g) {
    if (g > 0) {
      ASSERT_EQ(carousel.run("tap NextGun\nwait 0.6"), 0) << carousel.errors();
    }
    expectLabelsOf(carousel, "carousel, gun " + std::to_string(g), "");
  }
}

// The model a screen shows for gun i is the one the player holds in the mission with the slot that
// screen stores for gun i.
TEST(GunTable, EveryGunScreenShowsTheModelOfTheWeaponInTheSlotItStores) {
  // Gives a readable text in place of a null object or mesh, so a failed comparison prints what
  // was absent.
  auto modelOf = [](const engine::SceneObject* o) {
    const auto* mesh = o ? o->getInChildren<engine::MeshRenderer>(true) : nullptr;
    return mesh ? mesh->model : std::string("no model");
  };
  // This game must outlive the loop over the screens: the inventory pointer and the held lambda
  // reach into its engine while each screen runs in a game of its own.
  scenario::ScenarioHarness mission;
  ASSERT_EQ(mission.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait frames 2"), 0)
      << mission.errors();
  auto* inventory = mission.engine().find("FPS Weapons")->get<kit::WeaponInventory>();
  // Only the weapon's child named "Mesh" is searched, so a mesh elsewhere under the weapon is not
  // taken for the gun.
  auto held = [&](int slot) {
    const engine::SceneObject* weapon = inventory->weapon(slot);
    return modelOf(weapon ? weapon->findChild("Mesh") : nullptr);
  };
  struct Screen {
    const char* scene;
    std::function<const std::vector<engine::Ref<engine::SceneObject>>&(engine::Engine&)> models;
    int (*slotOf)(int);
  };
  // The lambdas spell out auto& as their return type. Plain auto would return a copy of the list,
  // and the reference handed on by std::function would then dangle.
  const Screen screens[] = {
      {"GunStore", [](engine::Engine& e) -> auto& { return e.findFirst<game::GunSelection>()->GunModels; },
       game::GunSelection::slotOf},
      {"GunSelection", [](engine::Engine& e) -> auto& { return e.findFirst<game::GunSelecltionScript>()->GunModels; },
       game::GunSelecltionScript::slotOf},
      {"CharacterSelection",
       [](engine::Engine& e) -> auto& { return e.findFirst<game::CharacterSelection>()->GunModels; },
       game::CharacterSelection::slotOf}};
  for (const Screen& screen : screens) {
    scenario::ScenarioHarness game;
    ASSERT_EQ(game.run(std::string("load ") + screen.scene + "\nwait frames 1"), 0) << game.errors();
    const auto& models = screen.models(game.engine());
    ASSERT_FALSE(models.empty()) << screen.scene;
    for (std::size_t i = 0; i < models.size(); ++i) {
      // A gun's place in the list is not its slot, so each screen's own slotOf translates it
      // before the mission's weapon is looked up.
      int slot = screen.slotOf(static_cast<int>(i));
      EXPECT_EQ(modelOf(models[i].get()), held(slot)) << screen.scene << ", gun " << i << " (slot " << slot << ")";
    }
  }
}

TEST(GunTable, PricesComeFromTheTableForTheSlotsEachScreenStores) {
  scenario::ScenarioHarness game;
  // Slot 16 belongs to gun 1 of the currency store and slot 4 to gun 1 of the carousel, the two
  // guns tapped below. The carousel's label carries a dollar sign and a space, hence the quotes in
  // the script: a price of 500 would read 500 in the store and $ 500 in the carousel.
  int smg = gunOf(game, 16).price, carouselGun1 = gunOf(game, 4).price;
  EXPECT_EQ(game.run("load CharacterSelection\nwait frames 1\ntap NextChar 1\n"
                     "expect label GunShop CharacterSelection.ShirtPriceText " + std::to_string(smg) +
                     "\nload GunSelection\nwait frames 1\ntap NextGun\n"
                     "expect label GunCarousel GunSelecltionScript.PriceText \"$ " + std::to_string(carouselGun1) + "\""),
            0)
      << game.errors();
}

TEST(GunTable, AFreshPlayerCarriesKnifePistolGrenadeAndTheStoredGunOnly) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    scenario::ScenarioHarness game;
    ASSERT_EQ(game.run(std::string("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 17\nload ") +
                       map + "\nwait 2.5"),
              0)
        << game.errors();
    auto* inventory = game.engine().find("FPS Weapons")->get<kit::WeaponInventory>();
    // Stops the test if the stored gun is not in hand, as the checks below start from slot 17.
    ASSERT_EQ(inventory->currentSlot, 17) << map;
    // Every slot holds its gun, named and set up as the table says.
    for (const game::Gun& gun : game::GunTable::of(game.engine())->guns())
      EXPECT_EQ(inventory->weapon(gun.slot)->name, gun.name) << map;
    // The weapon bar's GUN slot shows that gun.
    engine::SceneObject* slot = game.engine().find("SelectDefaultWeapon");
    ASSERT_NE(slot, nullptr) << map;
    EXPECT_EQ(slot->findChild("Picture")->get<engine::Image>()->sprite, "gun_titan_shotgun") << map;
    auto& shotgun = *inventory->weapon(17)->get<game::WeaponBehavior>();
    EXPECT_EQ(shotgun.projectileCount, 8) << map;
    EXPECT_EQ(shotgun.bulletsLeft, shotgun.bulletsPerClip) << map;

    std::set<int> selectable;
    for (int slot = 0; slot < inventory->slotCount(); ++slot) {
      if (!inventory->weapon(slot)->get<game::WeaponBehavior>()) continue;
      // Each try starts again from slot 17, so a refused request leaves 17 in hand and not the gun
      // of an earlier try. From 17, a granted request for slot 2 makes currentSlot 2 and is
      // recorded; a refused one changes nothing and is not.
      inventory->selectWeapon(17);
      game.frames(30);
      inventory->selectWeapon(slot);
      game.frames(30);
      if (inventory->currentSlot == slot) selectable.insert(slot);
    }
    // Comparing whole sets fails on a gun too many as well as on one missing.
    EXPECT_EQ(selectable, (std::set<int>{1, 2, 12, 17})) << map;
  }
}

TEST(GunTable, OnTheMapsAClimbEdgeTakesThePlayerOntoItsRoofAndTheViewAndProneControlsWork) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    scenario::ScenarioHarness game;
    ASSERT_EQ(game.run(std::string("set ShowcutScene 1\nset Level 0\nset Mode 1\nload ") + map + "\nwait 2.5"), 0)
        << game.errors();
    engine::SceneObject* player = game.engine().find("FPS Player");
    engine::SceneObject* edge = game.engine().find("Climb Edge 0");
    ASSERT_TRUE(player && edge) << map;
    // At the foot of the edge, facing the wall it climbs.
    player->transform.setPosition(edge->transform.position() - engine::Vec3{0, 0.5f, 0.3f});
    // With zero angles the player faces along positive z, and he was placed 0.3 short of the edge
    // on that axis, so pushing the stick forward drives him into it.
    player->transform.setEulerAngles({0, 0, 0});
    auto* walker = player->get<kit::PlayerWalker>();
    ASSERT_EQ(game.run("stick 0 1 1"), 0) << game.errors();
    EXPECT_TRUE(walker->climbing) << map;
    EXPECT_GT(player->transform.position().y, 1.5f) << map;
    touch::TouchControls* controls = touch::controls(game.engine());
    controls->setStick({0, 1});
    // The stick is held through the controls, not a script, so the loop can end on the very frame
    // the climb does. The limit of 600 frames keeps an endless climb from hanging the test; the
    // check after it then fails.
    for (int frame = 0; frame < 600 && walker->climbing; ++frame) game.frames(1);
    controls->setStick({});
    // With the stick released, these frames let him come to rest before grounded and his height
    // are read.
    game.frames(60);
    EXPECT_FALSE(walker->climbing) << map;
    EXPECT_TRUE(walker->grounded) << map;
    EXPECT_GT(player->transform.position().y, 4) << map;  // on the roof

    // Prone is not switched off before the view changes, so the third-person checks follow on from
    // a prone player.
    ASSERT_EQ(game.run("press prone\nwait 0.5\nexpect field \"FPS Player\" PlayerWalker.prone true\n"
                       "press view\nwait 0.5\nexpect field \"Main Camera\" PlayerCamera.thirdPersonActive true"),
              0)
        << map << ": " << game.errors();
    engine::SceneObject* body = game.engine().find("Third Person Body");
    ASSERT_NE(body, nullptr) << map;
    EXPECT_TRUE(body->child(0)->activeSelf()) << map;  // the body shows in the third-person view
  }
}

// The head-up display keeps its promises on a shipped map: the auto-fire switch fires at an enemy
// under the crosshair and at nothing else, a hit shows the hit marker, an enemy's shot shows where
// it came from, the mini map shows the map's solids, the living characters and the player's arrow
// turned the way he looks, the companion fights and its death shows its banner, and each map has
// metal that makes the player wonder aloud.
#include <gtest/gtest.h>

#include <cmath>

#include "game/commando/MiniMap.h"
#include "game/core/GameManager.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Texture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "scenarios/ScenarioHarness.h"

namespace {

int shownChildren(engine::SceneObject& parent, const std::string& prefix) {
  int n = 0;
  for (engine::SceneObject* c : parent.transform.children())
    if (c->name.starts_with(prefix) && c->activeSelf()) ++n;
  return n;
}

struct Hud : ::testing::Test {
  scenario::ScenarioHarness game;
  game::WeaponBehavior* gun = nullptr;
  kit::PlayerController* player = nullptr;

  void SetUp() override {
    ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\n"
                       "load Smokefactory\nwait 2.5\n"),
              0)
        << game.errors();
    gun = game.engine().find("Weapon Pivot V Bob")->child(15)->get<game::WeaponBehavior>();
    player = game.engine().find("FPS Player")->get<kit::PlayerController>();
  }
  kit::NpcHealth& enemy(int i) {
    return *game.engine().find("Level0")->findChild("Enemy " + std::to_string(i))->get<kit::NpcHealth>();
  }
};

TEST_F(Hud, AutoFireFiresOnlyWithAnEnemyUnderTheCrosshair) {
  int loaded = gun->bulletsLeft;
  ASSERT_EQ(game.run("aim \"Level0/Enemy 0/Chest\"\nwait 0.5\n"), 0) << game.errors();
  EXPECT_EQ(gun->bulletsLeft, loaded);  // the switch starts off

  ASSERT_EQ(game.run(R"(
tap AutoFireOn
expect hidden "FPS Player" PlayerController.autoFireOnButton
expect shown "FPS Player" PlayerController.autoFireOffButton
aim "Level0/Enemy 0/Chest"
wait frames 2
)"),
            0)
      << game.errors();
  EXPECT_EQ(gun->bulletsLeft, loaded - 1);
  EXPECT_LT(enemy(0).hitPoints, 100);

  // Looking at the sky it holds its fire.
  ASSERT_EQ(game.run("look 0 5000\nwait 0.5\n"), 0) << game.errors();
  int skyward = gun->bulletsLeft;
  ASSERT_EQ(game.run("wait 0.5\n"), 0) << game.errors();
  EXPECT_EQ(gun->bulletsLeft, skyward);

  ASSERT_EQ(game.run("tap AutoFireOff\nexpect shown \"FPS Player\" PlayerController.autoFireOnButton\n"
                     "aim \"Level0/Enemy 1/Chest\"\nwait 0.5\n"),
            0)
      << game.errors();
  EXPECT_EQ(gun->bulletsLeft, skyward);
}

TEST_F(Hud, AHitShowsTheMarkerAndAnEnemysShotShowsWhereItCameFrom) {
  ASSERT_EQ(game.run(R"(
expect hidden Crosshair HitMarker.marker
aim "Level0/Enemy 2/Chest"
hold fire 0.05
expect shown Crosshair HitMarker.marker
wait 0.3
expect hidden Crosshair HitMarker.marker
)"),
            0)
      << game.errors();

  // The enemies ahead shoot back; the cue is an arrow at the top edge of the screen, pointing up at
  // them.
  engine::SceneObject* mark = game.engine().find("HUD")->findChild("Damage Mark");
  for (int i = 0; i < 600 && player->hitPoints >= 100; ++i) game.frames(1);
  ASSERT_LT(player->hitPoints, 100);
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_GT(mark->get<engine::RectTransform>()->anchoredPosition.y, 150);
  EXPECT_NEAR(std::remainder(mark->transform.localEulerAngles().z, 360.0f), 0, 60);
  // A quarter turn to the right puts them at the left edge, the arrow pointing left.
  ASSERT_EQ(game.run("look 300 0\n"), 0) << game.errors();
  EXPECT_TRUE(mark->activeSelf());
  EXPECT_LT(mark->get<engine::RectTransform>()->anchoredPosition.x, -450);
  EXPECT_NEAR(std::remainder(mark->transform.localEulerAngles().z, 360.0f), 90, 40);
}

TEST_F(Hud, TheMiniMapShowsTheSolidsThePlayerAndTheLiving) {
  engine::SceneObject& map = *game.engine().find("MiniMap");
  // One picture of the map, drawn at the start, as the map's one image: a building's roof, the low
  // cover and the open street each read in their own tone.
  auto& mini = *map.get<game::MiniMap>();
  const engine::Texture* picture = mini.picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(map.get<engine::Image>()->sprite, "minimap_Smokefactory");
  auto tone = [&](const char* name) {
    engine::SceneObject* o = game.engine().find(name);
    if (!o) throw std::runtime_error(std::string("no ") + name);
    engine::Vec2 uv = mini.pictureUv(o->transform.position());
    auto x = static_cast<std::size_t>(uv.x * static_cast<float>(picture->width));
    auto y = static_cast<std::size_t>(uv.y * static_cast<float>(picture->height));
    const std::uint8_t* p = &picture->levels[0][(y * static_cast<std::size_t>(picture->width) + x) * 4];
    return p[0] + p[1] + p[2];
  };
  int street = tone("FPS Player"), roof = tone("BuildingWide 0"), cover = tone("Sandbags 0");
  EXPECT_GT(roof, street + 200);
  EXPECT_GT(cover, street + 60);
  EXPECT_LT(cover, roof - 100);
  EXPECT_EQ(shownChildren(map, "Player"), 1);
  EXPECT_EQ(shownChildren(map, "Dot "), 6);  // the level's five enemies and the companion
  ASSERT_EQ(game.run("aim \"Level0/Enemy 3/Head\"\nhold fire 0.05\n"), 0) << game.errors();
  ASSERT_TRUE(enemy(3).dead);
  EXPECT_EQ(shownChildren(map, "Dot "), 5);
}

TEST(MiniMapArrow, StepsClockwiseFromNorthToTheNearestSixteenth) {
  struct Case {
    engine::Vec3 facing;
    int step;
  };
  const Case cases[] = {{{0, 0, 1}, 0},   {{1, 0, 0}, 4},      {{0, 0, -1}, 8},   {{-1, 0, 0}, 12},
                        {{1, 5, 1}, 2},   {{-0.1f, 0, 1}, 0},  {{-0.3f, 0, 1}, 15}, {{0, 1, 0}, 0}};
  for (const Case& c : cases) EXPECT_EQ(game::MiniMap::arrowStep(c.facing), c.step) << c.facing.x << " " << c.facing.z;
}

TEST_F(Hud, TheMiniMapsArrowPointsWhereThePlayerLooksAndWhatIsAheadShowsAhead) {
  engine::SceneObject& map = *game.engine().find("MiniMap");
  engine::SceneObject& arrow = *map.findChild("Player");
  auto onMap = [](engine::SceneObject& o) { return o.get<engine::RectTransform>()->anchoredPosition; };
  // The player starts facing north, with the level's enemies ahead of him: above him on the map.
  EXPECT_EQ(arrow.get<engine::Image>()->sprite, "map_arrow_00");
  int ahead = 0;
  for (engine::SceneObject* dot : map.transform.children()) {
    if (!dot->name.starts_with("Dot ") || !dot->activeSelf() || dot->get<engine::Image>()->color.b > 0.5f)
      continue;  // the companion's dot is blue
    EXPECT_GT(onMap(*dot).y, onMap(arrow).y + 10) << dot->name;
    ++ahead;
  }
  EXPECT_EQ(ahead, 5);
  // A turn to the right turns the arrow clockwise, toward the east.
  ASSERT_EQ(game.run("look 300 0\nframes 1\n"), 0) << game.errors();
  engine::Vec3 facing = game.engine().find("FPS Player")->transform.forward();
  ASSERT_GT(facing.x, 0.3f);
  const std::string& turned = arrow.get<engine::Image>()->sprite;
  EXPECT_EQ(std::stoi(turned.substr(turned.size() - 2)), game::MiniMap::arrowStep(facing)) << turned;
}

TEST_F(Hud, TheCompanionFightsBesideThePlayerAndItsDeathShowsItsBanner) {
  engine::SceneObject* companion = game.engine().find("Companion");
  ASSERT_NE(companion, nullptr);
  auto* brain = companion->get<kit::NpcBrain>();
  ASSERT_TRUE(brain->friendly);
  ASSERT_EQ(game.run("wait 1\n"), 0) << game.errors();
  EXPECT_TRUE(brain->foe) << "the level's enemies stand in sight of the spawn point";
  companion->get<kit::NpcHealth>()->applyDamage(1000);
  EXPECT_EQ(game.run("expect shown GameController GameController.CompanionDeatheffect\n"
                     "expect field GameController GameController.isFinishedLevel false\n"),
            0)
      << game.errors();
  EXPECT_EQ(game::GameManager::Instance().KilledEnemiesCount, 0);
}

TEST(HudLook, EachMapHasMetalThatAsksWhatItIsOncePerThreeSeconds) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    SCOPED_TRACE(map);
    scenario::ScenarioHarness game;
    ASSERT_EQ(
        game.run(std::string("set ShowcutScene 1\nset Level 0\nset Mode 1\nload ") + map + "\nwait 1.2\n"), 0)
        << game.errors();
    engine::Engine& e = game.engine();
    // The nearest metal thing the camera sees with nothing in between.
    engine::Vec3 eye = engine::Camera::main(e)->transform().position();
    engine::SceneObject* metal = nullptr;
    float nearest = 100;
    for (engine::SceneObject* o : e.findWithTag("Metal")) {
      auto* box = o->get<engine::BoxCollider>();
      engine::Vec3 at = o->transform.transformPoint(box->center);
      auto hit = e.service<engine::PhysicsWorld>()->linecast(eye, at, engine::LayerMask{~0u});
      if (hit && &hit->collider->object() == o && hit->distance < nearest) {
        metal = o;
        nearest = hit->distance;
      }
    }
    ASSERT_NE(metal, nullptr) << "no metal in sight of the spawn point";
    metal->name = "Looked-at Metal";
    auto* player = e.find("FPS Player")->get<kit::PlayerController>();
    auto* voice = e.find("GameController")->get<engine::AudioSource>();
    ASSERT_EQ(game.run("aim \"Looked-at Metal\"\nwait frames 1\n"), 0) << game.errors();
    EXPECT_EQ(player->forwardHitTag, "Metal");
    EXPECT_TRUE(player->metalOnce);
    EXPECT_EQ(voice->oneShots().size(), 1u);
    ASSERT_EQ(game.run("wait 3.1\n"), 0) << game.errors();
    EXPECT_TRUE(player->metalOnce);  // still looking: it asked again once the three seconds were up
  }
}

}  // namespace

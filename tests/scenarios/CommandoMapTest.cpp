// Commando levels on the shipped maps, played by scripts: set-up, the HUD, pausing and both outcomes;
// the opening cut scene, the pickups, the rocket launcher, the squad and a climb edge placed on the
// maps.
#include <gtest/gtest.h>

#include "game/commando/GameController.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/SquadFollower.h"
#include "platform/kit/SquadLeader.h"
#include "scenarios/ScenarioHarness.h"

namespace {

// Builds the start of a script. The settings come before the load so the level starts with them,
// and ShowcutScene 1 marks the opening as already seen, so play begins at once. The text ends in a
// newline, so a test can append its own commands directly.
std::string enter(const std::string& map, int level, int mode) {
  return "set ShowcutScene 1\nset Level " + std::to_string(level) + "\nset Mode " + std::to_string(mode) +
         "\nload " + map + "\nexpect scene " + map + "\nwait frames 1\n";
}

}  // namespace

TEST(CommandoMap, EachMapSetsItsLevelUpAndShowsTheHud) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    scenario::ScenarioHarness game;
    EXPECT_EQ(game.run(enter(map, 3, 1) + R"(
expect field GameController GameController.TotalLevelEnemies 10
expect label GameController GameController.time "33 : 19"
expect label GameController GameController.Currentmission 4
expect label GameController GameController.TotalEnemies 10
expect shown GameController GameController.Levels[3]
expect hidden GameController GameController.Levels[2]
expect log "Level No . : 3"
expect event "Gameplay_Screen_For Level 3"
wait 1.1
expect shown GameController GameController.CompanionAi
)"),
              0)
        << map << ": " << game.errors();
  }
}

// The five seconds waited under the pause must not move the clock: it still reads the 33 : 19 it
// shows at the start of a level. The second pause is needed because Goback is tapped from the
// pause screen.
TEST(CommandoMap, PauseKeepsTheClockAndLeavingGoesBackToTheMenus) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enter("Smokefactory", 0, 1) + R"(
tap PauseGame
expect timescale 0
expect shown GameController GameController.PauseScreen
wait 5
expect label GameController GameController.time "33 : 19"
tap ResumeGame
expect timescale 1
expect hidden GameController GameController.PauseScreen
tap PauseGame
tap Goback
wait frames 2
expect scene LevelSelection
)"),
            0)
      << game.errors();
}

TEST(CommandoMap, ADeathFailsTheLevelAndTheScreenLeadsHome) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(enter("DustIndia", 2, 2) + R"(
call "FPS Player" PlayerController.applyDamage 1000
wait 3.6
expect shown GameController GameController.LevelFail
expect hidden GameController GameController.FailedReasonText
expect log "Level Failed"
expect event "LevelFailed_Screen_For Level 2"
expect timescale 0
expect int Level1Info 0
tap moveToHome
wait frames 2
expect scene MainMenu
expect timescale 1
)"),
            0)
      << game.errors();
}

// Does without enter(), which would set ShowcutScene and skip the very scene under test. The first
// load sets the flag itself, and both loads share one harness, so the second finds it set and goes
// straight to the gameplay objects.
TEST(CommandoMap, SmokefactoryOpensWithItsCutSceneOnlyOnTheFirstEntry) {
  scenario::ScenarioHarness game;
  EXPECT_EQ(game.run(R"(
set Level 0
set Mode 1
load Smokefactory
wait frames 1
expect int ShowcutScene 1
expect shown "Opening Cut Scene" cutsceneHandler.CutScene
expect hidden "Opening Cut Scene" cutsceneHandler.gameplay
wait 10.1
tap jumpAndmove
wait 5.1
expect shown "Opening Cut Scene" cutsceneHandler.gameplay
expect hidden "Opening Cut Scene" cutsceneHandler.CutScene
expect log "Level No . : 0"
tap PauseGame
tap Goback
wait frames 2
load Smokefactory
wait frames 1
expect shown "Opening Cut Scene" cutsceneHandler.gameplay
expect hidden "Opening Cut Scene" cutsceneHandler.CutScene
)"),
            0)
      << game.errors();
}

TEST(CommandoMap, WalkingAheadFromTheSpawnPicksUpGrenadesHealthAndTheGunOnce) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    scenario::ScenarioHarness game;
    ASSERT_EQ(game.run(enter(map, 0, 1)), 0) << game.errors();
    // The pivot's children are indexed by weapon slot, and slot 12 holds the grenades.
    auto* grenade = game.engine().find("Weapon Pivot V Bob")->child(12)->get<game::WeaponBehavior>();
    // A starting count other than 3 lets the check at the end tell a pickup from an untouched
    // weapon.
    grenade->ammo = 5;
    // The companion stays away: its shots would wake the enemies, and theirs would blur the health.
    game.engine().find("GameController")->get<game::GameController>()->CompanionAi = {};
    // A step to the left of the spawn point: grenades 4 m ahead, health at 7 m, the gun at 10 m.
    EXPECT_EQ(game.run(R"(
call "FPS Player" PlayerController.applyDamage 60
stick -1 0 0.45
stick 0 1 1.2
expect hidden "Grenade Pickup 0" GiveGernade.Particles
expect field "FPS Player" PlayerController.hitPoints 40
stick 0 1 0.6
expect field "FPS Player" PlayerController.hitPoints 100
expect shown "Gun Pickup 0" pickupgun.weapon
stick 0 1 0.8
expect field "FPS Weapons" WeaponInventory.currentSlot 14
expect hidden "Gun Pickup 0" pickupgun.weapon
stick 0 -1 1
call "FPS Weapons" WeaponInventory.selectWeapon 2
stick 0 1 1
wait 0.5
expect field "FPS Weapons" WeaponInventory.currentSlot 2
)"),
              0)
        << map << ": " << game.errors();
    // The count goes from 5 to 3, so the pickup does not simply add to what is carried.
    EXPECT_EQ(grenade->ammo, 3) << map;
  }
}

// The script waits 3.5 s, long enough for two rockets to hang under the launcher at different
// stages: one burst, one still on its way. Each rocket's first child is active only once it has
// burst.
TEST(CommandoMap, TheRocketLauncherFiresIntoItsBlastZone) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enter("DustIndia", 0, 1) + "wait 3.5\n"), 0) << game.errors();
  engine::SceneObject* rockets = game.engine().find("Instaniateobjects");
  ASSERT_EQ(rockets->transform.children().size(), 2u);
  // The first, fired at 1 s, has reached the blast zone and burst.
  EXPECT_TRUE(rockets->child(0)->child(0)->activeInHierarchy());
  EXPECT_FALSE(rockets->child(1)->child(0)->activeInHierarchy());
  EXPECT_EQ(game.run("wait 1\n"), 0) << game.errors();
  // A second later one rocket is left, so burst ones do not pile up under the launcher.
  EXPECT_EQ(rockets->transform.children().size(), 1u);
}

TEST(CommandoMap, TheSquadFallsInBehindThePlayer) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enter("DustIndia", 4, 1) + "wait 0.5\n"), 0) << game.errors();
  auto* leader = game.engine().find("FPS Player")->get<kit::SquadLeader>();
  // Stops here on a wrong count, since the loop below indexes the followers.
  ASSERT_EQ(leader->followers.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    engine::SceneObject* member = game.engine().find("Squad Member " + std::to_string(i));
    EXPECT_EQ(leader->followers[static_cast<std::size_t>(i)].get(), member->get<kit::SquadFollower>());
    // Compares where each member is heading, not where it stands, because half a second is too
    // short to count on them having arrived.
    EXPECT_LT(engine::distance(member->get<engine::NavAgent>()->destination(), leader->formationPoint(i)),
              0.01f);
  }
}

// A climb edge on the map: walking into it from the street takes the player up the wall, weapon
// lowered, and onto the roof, where the weapon comes back.
TEST(CommandoMap, WalkingIntoAClimbEdgeTakesThePlayerOntoTheRoof) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(enter("Smokefactory", 0, 1)), 0) << game.errors();
  engine::Engine& e = game.engine();
  engine::SceneObject& edge = *e.find("Climb Edge 0");
  engine::SceneObject& player = *e.find("FPS Player");
  engine::Vec3 ahead = edge.transform.forward();
  // Two metres back from the edge and half a metre up, facing it, so that pushing the stick
  // forward walks the player into the wall.
  player.transform.setPosition(edge.transform.position() - ahead * 2 + engine::Vec3{0, 0.5f, 0});
  player.transform.setRotation(edge.transform.rotation());
  auto* walker = player.get<kit::PlayerWalker>();
  // Taken after the move, so the height gained is measured from the foot of this wall.
  float street = player.transform.position().y;
  bool climbed = false;
  // Steps of 0.016 s let the state be read between them. The loop ends once the climb has begun
  // with the weapon lowered, or gives up after 720 steps, about 11.5 s.
  for (int i = 0; i < 60 * 12 && !climbed; ++i) {
    ASSERT_EQ(game.run("stick 0 1 0.016\n"), 0) << game.errors();
    climbed = walker->climbing && walker->hideWeapon;
  }
  ASSERT_TRUE(climbed);
  // Six seconds of forward stick finish the climb and carry the player onto the roof; the last
  // second lets him settle before the checks.
  ASSERT_EQ(game.run("stick 0 1 6\nwait 1\n"), 0) << game.errors();
  EXPECT_FALSE(walker->climbing);
  EXPECT_FALSE(walker->hideWeapon);
  EXPECT_TRUE(walker->grounded);
  EXPECT_GT(player.transform.position().y, street + 5);
}

// The script command `aim OBJ`: the view turns to the object's centre, and a shot then finds it.
#include <gtest/gtest.h>

#include <sstream>

#include "WeaponRig.h"
#include "game/weapon/AimCommand.h"
#include "platform/kit/Breakable.h"
#include "platform/script/ScriptRunner.h"

using namespace weapon_test;

namespace {

// Runs short scripts on a weapon rig and checks where `aim` leaves the view and what it reports
// when it fails. The helper joins the weapon commands to the standard ones, runs the text on the
// rig's engine and returns the script's exit code. The caller's error string is replaced on each
// run, so one string can serve several scripts in a row.
int play(WeaponRig& rig, const std::string& text, std::string& errors) {
  script::CommandTable table = script::CommandTable::standard();
  game::addWeaponCommands(table);
  script::ScriptSetup setup;
  setup.commands = &table;
  std::ostringstream err;
  int code = script::runScript(rig.e, text, err, setup);
  errors = err.str();
  return code;
}

}  // namespace

TEST(AimCommand, TurnsTheViewToTheTargetsCentreSoTheNextShotHitsIt) {
  WeaponRig rig;
  SceneObject& crate = rig.box("Crate Left", 0, kBreakables, "Untagged", {1.5f, 1.5f, 1.5f});
  crate.transform.setPosition({-6, 3, 8});
  auto& breakable = crate.add<kit::Breakable>();
  breakable.hitPoints = 1000;
  WeaponBehavior& w = rig.rifle();
  std::string errors;
  SceneObject& shelf = rig.e.createObject("Shelf");
  crate.transform.setParent(&shelf, true);
  ASSERT_EQ(play(rig, "aim \"Shelf/Crate Left\"\nhold fire 0.05\n", errors), 0) << errors;
  // The reparenting kept the crate's world position, so the direction wanted is still measured to
  // {-6, 3, 8}.
  engine::Vec3 want = (engine::Vec3{-6, 3, 8} - rig.cam->transform.position()).normalized();
  EXPECT_GT(engine::dot(rig.cam->transform.forward(), want), 0.999f);
  EXPECT_LT(w.bulletsLeft, 30);
  EXPECT_LT(breakable.hitPoints, 1000);
}

TEST(AimCommand, ReportsAMissingTargetOrAHiddenOne) {
  WeaponRig rig;
  rig.box("Hidden", 5, 0).setActive(false);
  std::string errors;
  EXPECT_EQ(play(rig, "aim Nobody\n", errors), 1);
  EXPECT_NE(errors.find("script line 1"), std::string::npos);
  EXPECT_EQ(play(rig, "aim Hidden\n", errors), 1);
  EXPECT_NE(errors.find("inactive"), std::string::npos);
  EXPECT_EQ(play(rig, "aim \"FPS Player/Nobody\"\n", errors), 1);
  EXPECT_NE(errors.find("under \"FPS Player\""), std::string::npos);
  // Leaving out the argument gives 2, while a target that is missing or inactive gives 1.
  EXPECT_EQ(play(rig, "aim\n", errors), 2);
}

// game-check on the shipped content, on a copy with mistakes in a scene and in a template file, and on a
// small content folder with names of operations and sounds that don't exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/Registration.h"
#include "platform/engine/Registry.h"
#include "support/GlbFile.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// One run's result. The tests below pin three exit codes: 0 for content without errors, 1 when the
// content has errors, and 2 when the flags themselves are wrong.
struct Outcome {
  int exitCode;
  std::string output;
};

// Takes the whole command line as one string, so an empty string means a run with no flags. The
// pair from the harness is unpacked into named members, which keeps the expectations readable.
Outcome gameCheck(const std::string& args) {
  auto [code, output] = harness::runGameCheck(args);
  return {code, output};
}

// Only read, never written: the tests that plant mistakes first copy this folder, or one file of
// it, into a TempDir.
const fs::path kShipped = fs::path(GAME_SOURCE_DIR) / "content";

}  // namespace

TEST(GameCheck, ShippedContentIsClean) {
  Outcome run = gameCheck("--content " + kShipped.string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(gameCheck("").exitCode, 0);  // the source tree's content by default
}

// Two mistakes are planted in different files and both must come out of a single run, so the check
// may not stop at its first error.
TEST(GameCheck, ReportsEveryErrorWithItsFileObjectAndField) {
  engine::Registry registry;
  game::registerAll(registry);
  auto types = registry.types();
  if (types.empty()) GTEST_SKIP() << "no component types are registered yet";
  // The name comes from the registry, not from a literal, so the scene names a type that exists
  // and the made-up field is what is wrong with the component.
  std::string type = types.front()->name;

  harness::TempDir dir;
  fs::copy(kShipped, dir.path(), fs::copy_options::recursive);
  // Opening the stream empties the copied scene before writing. The unnamed stream is destroyed at
  // the end of the statement, which flushes and closes the file before the check reads it; a named
  // stream would still be open then.
  std::ofstream(dir / "scenes/Splash.json")
      << R"({"objects": [{"name": "Canvas", "children": [{"name": "Play", "components": [{"type": ")" << type
      << R"(", "fields": {"noSuchField": 1}}]}]}]})";
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates/widgets.json") << R"({"templates": [{"name": "W", "colour": 1}]})";

  Outcome run = gameCheck("--content " + dir.path().string());
  EXPECT_EQ(run.exitCode, 1);
  // A nested object is reported by its names joined from the root, here 'Canvas/Play'. The closing
  // newline in the searched text pins the end of the message as well.
  EXPECT_NE(run.output.find((dir / "scenes/Splash.json").string() + ": object 'Canvas/Play', component '" +
                            type + "', field 'noSuchField': unknown field\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(
      run.output.find((dir / "templates/widgets.json").string() + ": object 'W': unknown key 'colour'\n"),
      std::string::npos)
      << run.output;
}

// Names the loader takes on trust, an operation of a binding's target and a sound of the library, are
// looked up by game-check in scenes and in template files alike.
TEST(GameCheck, ReportsOperationsAndSoundsThatDontExist) {
  // Each row fills in three names, exactly one of them misspelled, and gives the error that this
  // one must cause.
  struct Case {
    const char *componentOp, *objectOp, *clip, *error;
  };
  // The rows cover a target that names a component, a target that names only an object, and a
  // clip. With a component the error names that component; with an object alone it says that
  // nothing on the object answers.
  const Case cases[] = {
      {"plya", "stop", "click",
       "scenes/Menu.json: object 'Play', component 'Button', field 'onClick': 'AudioSource' on 'Beep' has no "
       "operation 'plya'"},
      {"play", "stpo", "click",
       "scenes/Menu.json: object 'Play', component 'Button', field 'onClick': nothing on 'Beep' answers "
       "'stpo'"},
      {"play", "stop", "clik",
       "templates/sfx.json: object 'Beep', component 'AudioSource', field 'clip': no sound 'clik' in "
       "sounds.json"},
  };
  // Each row gets its own directory, so no file is left over from the row before to add to the
  // error count.
  for (const Case& c : cases) {
    harness::TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "scenes/index.json")
        << R"({"build": ["Menu"], "scenes": {"Menu": "scenes/Menu.json"}})";
    std::ofstream(dir / "sounds.json")
        << R"({"sounds": [{"name": "click", "kind": "tone", "frequency": 440, "length": 0.05}]})";
    std::ofstream(dir / "guns.json") << R"({"guns": []})";
    std::ofstream(dir / "app.json") << R"({"identifier": "com.studio.test", "productName": "Test"})";
    std::ofstream(dir / "ads.json") << "{}";
    std::ofstream(dir / "templates/sfx.json")
        << R"({"templates": [{"name": "Beep", "components": [{"type": "AudioSource", "fields": {"clip": ")"
        << c.clip << R"("}}]}]})";
    // The scene places the template under the id 'beep', and the two bindings reach it as
    // '#beep:AudioSource' and '#beep'. The errors call the object by its name, 'Beep', not by that
    // id.
    std::ofstream(dir / "scenes/Menu.json")
        << R"({"objects": [{"use": "templates/sfx.json#Beep", "id": "beep"}, {"name": "Play", "components": [)"
        << R"({"type": "Button", "fields": {"onClick": [{"target": "#beep:AudioSource", "op": ")"
        << c.componentOp << R"("}, {"target": "#beep", "op": ")" << c.objectOp << R"("}]}}]}]})";

    Outcome run = gameCheck("--content " + dir.path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The expected text starts with a relative path, so joining it to the directory gives the full
    // path followed by the message.
    EXPECT_NE(run.output.find((dir.path() / c.error).string() + "\n"), std::string::npos) << run.output;
    // Exactly one error also shows that the two correctly spelled names were accepted. The colon
    // and space before the digit keep a total such as 11 from matching.
    EXPECT_NE(run.output.find(": 1 error\n"), std::string::npos) << run.output;
  }
}

// Every file the game reads is read by game-check too, as the game reads it.
TEST(GameCheck, ReadsEveryFileTheGameReads) {
  harness::TempDir dir;
  fs::copy(kShipped, dir.path(), fs::copy_options::recursive);
  std::ofstream(dir / "app.json")
      << R"({"identifier": "com.studio.game", "productName": "P", "storeScheme": "file"})";
  std::ofstream(dir / "ads.json") << R"({"AdManager": {"isRewardedUsed": 1}})";
  std::ofstream(dir / "sounds.json") << R"({"sounds": [], "volume": 2})";
  // The damage counts per pellet: 1,000,000,000 still fits a 32-bit int, but 8 pellets make
  // 8,000,000,000 a shot, which does not. The expected message gives both numbers.
  std::ofstream(dir / "guns.json")
      << R"({"guns": [{"slot": 3, "name": "GUN", "price": 0, "fields": {"damage": 1000000000, "projectileCount": 8}}]})";
  fs::create_directories(dir / "models");
  fs::create_directories(dir / "textures");
  // The test adds no renderer or image that names these two files, yet both must show up in the
  // output.
  std::ofstream(dir / "models/broken.glb") << "not a model";
  std::ofstream(dir / "textures/broken.png") << "not a picture";

  Outcome run = gameCheck("--content " + dir.path().string());
  EXPECT_EQ(run.exitCode, 1);
  // Lines without a closing newline pin only the start of a message. The last two are wrapped in
  // std::string because a braced list in a range-for needs all its elements to be of one type.
  for (const std::string& line : {
           (dir / "app.json").string() +
               ": 'storeScheme' must be a store's scheme (market or itms-apps), got 'file'\n",
           (dir / "ads.json").string() + ": AdManager.isRewardedUsed: expected true or false",
           (dir / "sounds.json").string() + ": 'volume': unknown key\n",
           (dir / "guns.json").string() + ": guns[0].fields.damage: 1000000000 a pellet, 8000000000 a shot",
           std::string("models/broken.glb: "),
           std::string("textures/broken.png: "),
       })
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(GameCheck, ReportsAWrongOrMissingSniperMissionsTable) {
  harness::TempDir dir;
  fs::copy(kShipped, dir.path(), fs::copy_options::recursive);
  // The only mission has no picture. Missions are counted from 1 in the message, unlike the guns,
  // whose first entry is reported as guns[0].
  std::ofstream(dir / "sniper_missions.json") << R"({"missions": [{"title": "A", "briefing": "B"}]})";
  Outcome run = gameCheck("--content " + dir.path().string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find((dir / "sniper_missions.json").string() + ": mission 1: 'picture' is missing\n"),
            std::string::npos)
      << run.output;
  fs::remove(dir / "sniper_missions.json");  // the build list has the sniper hub, which reads it
  run = gameCheck("--content " + dir.path().string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find((dir / "sniper_missions.json").string() + ": no such file\n"), std::string::npos)
      << run.output;
}

// An unknown flag, a flag without its value and a directory that doesn't exist all give 2, which
// keeps a wrong call apart from wrong content.
TEST(GameCheck, BadFlagsExitWithTwo) {
  for (const char* args : {"--bogus", "--content", "--content /no/such/dir"}) {
    Outcome run = gameCheck(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.output.find("game-check: "), std::string::npos) << run.output;
  }
}

// Every model a renderer names and every picture an image names is loaded by game-check, as the game
// would load it.
TEST(GameCheck, ReportsModelsAndPicturesThatDontLoad) {
  harness::TempDir dir;
  for (const char* sub : {"scenes", "templates", "models", "textures/ui"}) fs::create_directories(dir / sub);
  std::ofstream(dir / "scenes/index.json")
      << R"({"build": ["Menu"], "scenes": {"Menu": "scenes/Menu.json"}})";
  std::ofstream(dir / "sounds.json") << R"({"sounds": []})";
  std::ofstream(dir / "guns.json") << R"({"guns": []})";
  // The text begins with the four letters that open a real binary glTF file, so a check of those
  // letters alone would let it through.
  std::ofstream(dir / "models/broken.glb") << "glTF but not really";
  // A buffer of no bytes once made the glTF reader throw past every check and end game-check.
  std::ofstream(dir / "models/empty.glb", std::ios::binary)
      << harness::glb(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":0}]})", std::string(4, '\0'));
  // A model that loads, used by the 'Good' template as the counterpart to the broken ones.
  fs::copy_file(kShipped / "models/crate.glb", dir / "models/crate.glb");
  // 'Out' names a file that does exist by the time of the run, so it must be refused for its path
  // and not for being absent. 'Hollow' and 'Hollow2' share one bad model, and each must get its
  // own error, also when the file has failed before.
  std::ofstream(dir / "templates/props.json")
      << R"({"templates": [{"name": "Good", "components": [{"type": "MeshRenderer", "fields": {"model": "models/crate.glb"}}]},)"
      << R"({"name": "Gone", "components": [{"type": "MeshRenderer", "fields": {"model": "models/missing.glb"}}]},)"
      << R"({"name": "Bad", "components": [{"type": "MeshRenderer", "fields": {"model": "models/broken.glb"}}]},)"
      << R"({"name": "Out", "components": [{"type": "MeshRenderer", "fields": {"model": "scenes/Menu.json"}}]},)"
      << R"({"name": "Hollow", "components": [{"type": "MeshRenderer", "fields": {"model": "models/empty.glb"}}]},)"
      << R"({"name": "Hollow2", "components": [{"type": "MeshRenderer", "fields": {"model": "models/empty.glb"}}]}]})";
  // The sprite is a bare name; the error expected below shows it looked up as
  // textures/ui/nothing.png.
  std::ofstream(dir / "scenes/Menu.json")
      << R"({"objects": [{"name": "Badge", "components": [{"type": "Image", "fields": {"sprite": "nothing"}}]}]})";

  Outcome run = gameCheck("--content " + dir.path().string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  for (const char* error :
       {"object 'Gone', component 'MeshRenderer', field 'model': models/missing.glb",
        "object 'Bad', component 'MeshRenderer', field 'model': models/broken.glb: not a binary glTF file",
        "object 'Out', component 'MeshRenderer', field 'model': scenes/Menu.json: not a model path",
        "object 'Hollow', component 'MeshRenderer', field 'model': models/empty.glb: buffer 0 has no bytes",
        "object 'Hollow2', component 'MeshRenderer', field 'model': models/empty.glb: buffer 0 has no bytes",
        "object 'Badge', component 'Image', field 'sprite': textures/ui/nothing.png"})
    EXPECT_NE(run.output.find(error), std::string::npos) << error << "\n" << run.output;
  // The good model may not appear anywhere in the output, so errors in the other templates must
  // not spill over to it.
  EXPECT_EQ(run.output.find("models/crate.glb"), std::string::npos) << run.output;
}

// game-check on the shipped content, on a copy with mistakes in a scene and in a template file, and on a
// small content folder with names of operations and sounds that don't exist.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/Registration.h"
#include "platform/engine/Registry.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode;
  std::string output;
};

Outcome gameCheck(const std::string& args) {
  std::string command = std::string(GAME_BINARY_DIR) + "/game-check " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "cannot run " + command};
  Outcome run{0, {}};
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const fs::path kShipped = fs::path(GAME_SOURCE_DIR) / "content";

}  // namespace

TEST(GameCheck, ShippedContentIsClean) {
  Outcome run = gameCheck("--content " + kShipped.string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(gameCheck("").exitCode, 0);  // the source tree's content by default
}

TEST(GameCheck, ReportsEveryErrorWithItsFileObjectAndField) {
  engine::Registry registry;
  game::registerAll(registry);
  auto types = registry.types();
  if (types.empty()) GTEST_SKIP() << "no component types are registered yet";
  std::string type = types.front()->name;

  harness::TempDir dir;
  fs::copy(kShipped, dir.path(), fs::copy_options::recursive);
  std::ofstream(dir / "scenes/Splash.json")
      << R"({"objects": [{"name": "Canvas", "children": [{"name": "Play", "components": [{"type": ")" << type
      << R"(", "fields": {"noSuchField": 1}}]}]}]})";
  fs::create_directories(dir / "templates");
  std::ofstream(dir / "templates/widgets.json") << R"({"templates": [{"name": "W", "colour": 1}]})";

  Outcome run = gameCheck("--content " + dir.path().string());
  EXPECT_EQ(run.exitCode, 1);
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
  struct Case {
    const char *componentOp, *objectOp, *clip, *error;
  };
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
  for (const Case& c : cases) {
    harness::TempDir dir;
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    std::ofstream(dir / "scenes/index.json")
        << R"({"build": ["Menu"], "scenes": {"Menu": "scenes/Menu.json"}})";
    std::ofstream(dir / "sounds.json")
        << R"({"sounds": [{"name": "click", "kind": "tone", "frequency": 440, "length": 0.05}]})";
    std::ofstream(dir / "templates/sfx.json")
        << R"({"templates": [{"name": "Beep", "components": [{"type": "AudioSource", "fields": {"clip": ")"
        << c.clip << R"("}}]}]})";
    std::ofstream(dir / "scenes/Menu.json")
        << R"({"objects": [{"use": "templates/sfx.json#Beep", "id": "beep"}, {"name": "Play", "components": [)"
        << R"({"type": "Button", "fields": {"onClick": [{"target": "#beep:AudioSource", "op": ")"
        << c.componentOp << R"("}, {"target": "#beep", "op": ")" << c.objectOp << R"("}]}}]}]})";

    Outcome run = gameCheck("--content " + dir.path().string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find((dir.path() / c.error).string() + "\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(": 1 error\n"), std::string::npos) << run.output;
  }
}

TEST(GameCheck, BadFlagsExitWithTwo) {
  for (const char* args : {"--bogus", "--content", "--content /no/such/dir"}) {
    Outcome run = gameCheck(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.output.find("game-check: "), std::string::npos) << run.output;
  }
}

// The game's flags: what each accepts, the one-line errors, and the built executable's exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/game/Options.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using app::GameOptions;

// Builds an expected result from default-constructed options changed by the callback, so a case
// names just the fields its flags should touch and the rest are compared with their defaults. The
// parameter is a plain function pointer, so a lambda passed here can't capture anything.
GameOptions with(void (*change)(GameOptions&)) {
  GameOptions o;
  change(o);
  return o;
}

// Each row is compared as a whole struct, so a flag that stores its own value but also disturbs
// another field fails too.
TEST(Options, GoodFlagsAreStored) {
  struct Case {
    std::vector<std::string> args;
    GameOptions expected;
  };
  // Rows mix the two spellings, "--flag value" and "--flag=value", which must store the same way.
  // The empty row pins the defaults. The seed 18446744073709551615 is 2^64 - 1, so parsing it
  // through a signed or 32-bit type would fail. With "--data-dir=--odd" the equals sign lets a
  // value begin with dashes. A repeated flag is no error: "--frames 1 --frames 2" leaves 2, the
  // last one given.
  const Case cases[] = {
      {{}, GameOptions{}},
      {{"--headless", "--frames", "0"}, with([](GameOptions& o) {
         o.headless = true;
         // Zero is the lowest count accepted, the boundary that the "from 0" in the error text
         // promises.
         o.frames = 0;
       })},
      {{"--frames=300"}, with([](GameOptions& o) { o.frames = 300; })},
      {{"--seed", "18446744073709551615"}, with([](GameOptions& o) { o.seed = 18446744073709551615u; })},
      {{"--data-dir", "saves dir", "--content=c"}, with([](GameOptions& o) {
         // The value holds a space yet arrives as one argument, so the parser must store it
         // unsplit.
         o.dataDir = "saves dir";
         o.content = "c";
       })},
      {{"--data-dir=--odd"}, with([](GameOptions& o) { o.dataDir = "--odd"; })},
      {{"--script", "s.json", "--screenshot", "last.png"}, with([](GameOptions& o) {
         o.script = "s.json";
         o.screenshot = "last.png";
       })},
      {{"--fullscreen", "--size", "1280x720"}, with([](GameOptions& o) {
         o.fullscreen = true;
         o.size = app::WindowSize{1280, 720};
       })},
      {{"--frames", "1", "--frames", "2"}, with([](GameOptions& o) { o.frames = 2; })},
      {{"--record", "run.rec", "--script", "s"}, with([](GameOptions& o) {
         // Recording goes together with a script, whereas a replay refuses one, as the last
         // bad-flag row shows.
         o.record = "run.rec";
         o.script = "s";
       })},
      {{"--replay", "run.rec", "--headless"}, with([](GameOptions& o) {
         o.replay = "run.rec";
         o.headless = true;
       })},
      {{"--quality", "low"}, with([](GameOptions& o) { o.quality = desktop::Quality::Low; })},
      {{"--quality=AUTO"}, with([](GameOptions& o) { o.quality = desktop::Quality::Auto; })},
      {{"--autopilot", "DustIndia:4", "--skill", "novice"}, with([](GameOptions& o) {
         // The level is kept as the text given. The skill is accepted here because the autopilot
         // is named as well; alone it is an error.
         o.autopilot = "DustIndia:4";
         o.skill = "novice";
       })},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, since the checks in the loop are the same lines for each case.
    SCOPED_TRACE(testing::PrintToString(c.args));
    app::OptionsOutcome out = app::parseOptions(c.args);
    EXPECT_FALSE(out.exitNow) << out.message;
    // Comparing through EXPECT_TRUE reports a mismatch without the field values, so the traced
    // arguments are the clue to which row went wrong.
    EXPECT_TRUE(out.options == c.expected);
  }
}

// Messages are compared in full, so rewording an error in the parser means changing its row here.
TEST(Options, BadFlagsGiveOneLineAndExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // After a flag that needs a value, "--headless" counts as the next flag and the value as absent,
  // but "-1" is taken as the value and refused as a number. Trailing text is refused too, as in
  // "10s". The count 99999999999 is above the 32-bit maximum of 4294967295 and must be an error,
  // not wrap round. An unknown flag is named without its value, so "--bogus=1" reads like
  // "--bogus". Asking for help doesn't hide a bad flag after it.
  const Case cases[] = {
      {{"--bogus"}, "game: unknown flag '--bogus' (see --help)"},
      {{"--bogus=1"}, "game: unknown flag '--bogus' (see --help)"},
      {{"-h"}, "game: unknown flag '-h' (see --help)"},
      {{"level1"}, "game: unexpected argument 'level1' (see --help)"},
      {{"--frames"}, "game: --frames needs a value N (see --help)"},
      {{"--quality", "ultra"}, "game: --quality expects LOW, MEDIUM, HIGH or AUTO, not 'ultra' (see --help)"},
      {{"--frames", "--headless"}, "game: --frames needs a value N (see --help)"},
      {{"--frames", "-1"}, "game: --frames expects a whole number from 0, not '-1' (see --help)"},
      {{"--frames", "ten"}, "game: --frames expects a whole number from 0, not 'ten' (see --help)"},
      {{"--frames", "10s"}, "game: --frames expects a whole number from 0, not '10s' (see --help)"},
      {{"--frames", "99999999999"},
       "game: --frames expects a whole number from 0, not '99999999999' (see --help)"},
      {{"--seed", "-3"}, "game: --seed expects a whole number from 0, not '-3' (see --help)"},
      {{"--autopilot", "DustIndia:4", "--skill", "pro"},
       "game: --skill expects novice or expert, not 'pro' (see --help)"},
      {{"--skill", "expert"}, "game: --skill is the autopilot's; give it with --autopilot (see --help)"},
      {{"--size", "1280"}, "game: --size expects a size such as 1280x720, not '1280' (see --help)"},
      {{"--size", "0x720"}, "game: --size expects a size such as 1280x720, not '0x720' (see --help)"},
      {{"--data-dir="}, "game: --data-dir expects a directory, not '' (see --help)"},
      {{"--headless=yes"}, "game: --headless takes no value (see --help)"},
      {{"--help", "--bogus"}, "game: unknown flag '--bogus' (see --help)"},
      {{"--replay", "r.rec", "--script", "s"},
       "game: --replay plays a recording alone; it takes no --script, --record, --screenshot or --frames "
       "(see --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    app::OptionsOutcome out = app::parseOptions(c.args);
    EXPECT_EQ(out.exitNow, 2);
    EXPECT_EQ(out.message, c.message);
  }
}

TEST(Options, HelpAndVersionStopWithCodeZero) {
  // A valid flag before the help flag must not keep the help from being shown.
  app::OptionsOutcome help = app::parseOptions({"--headless", "--help"});
  EXPECT_EQ(help.exitNow, 0);
  // Looks for each flag with its value name anywhere in the text, so the layout and descriptions
  // of the help can change freely.
  for (const char* flag : {"--frames N", "--data-dir DIR", "--seed N", "--script FILE", "--size WxH"})
    EXPECT_NE(help.message.find(flag), std::string::npos) << flag;

  app::OptionsOutcome version = app::parseOptions({"--version"});
  EXPECT_EQ(version.exitNow, 0);
  EXPECT_EQ(version.message, std::string("game ") + GAME_VERSION);
}

using harness::runGame;

TEST(Options, TheGameExitsWithTheCodeItsFlagsCallFor) {
  harness::TempDir dir;
  // Comparing the pair checks code and output together. The newline at the end comes from the
  // executable; the parser's own message, tested above, has none.
  EXPECT_EQ(runGame("--bogus"),
            std::make_pair(2, std::string("game: unknown flag '--bogus' (see --help)\n")));
  EXPECT_EQ(runGame("--version").first, 0);
  // The single quotes keep a path with spaces as one argument.
  EXPECT_EQ(runGame("--headless --frames 5 --data-dir '" + dir.path().string() + "'").first, 0);
  // Nothing creates "nowhere", so the flags parse well and the failure comes later, when the
  // content is opened. That is why the code is 1 and not the 2 of a bad flag.
  auto [code, output] = runGame("--headless --content '" + (dir / "nowhere").string() + "'");
  EXPECT_EQ(code, 1);
  EXPECT_NE(output.find("game: " + (dir / "nowhere" / "app.json").string() + ": no such file"),
            std::string::npos)
      << output;
}

TEST(Options, AnUnreadableScriptStopsTheRunBeforeTheFirstScene) {
  harness::TempDir dir;
  auto [code, output] = runGame("--headless --data-dir '" + dir.path().string() + "' --script '" +
                                (dir / "missing.script").string() + "'");
  EXPECT_EQ(code, 2);
  // The whole output is compared, so a scene line printed before the script was read would fail
  // the test.
  EXPECT_EQ(output, "game: script " + (dir / "missing.script").string() + ": cannot be read (no such file)\n");
}

// A player's terminal shows the scene changes; every line goes to the log file, and to stderr with --verbose.
TEST(Options, HeadlessRunsPrintScenesWhileTheLogGoesToTheDataFolder) {
  harness::TempDir dir;
  std::string args = "--headless --frames 5 --data-dir '" + dir.path().string() + "'";
  auto [code, output] = runGame(args);
  EXPECT_EQ(code, 0);
  // Equality, not a search: a log line that leaked to the terminal would break it.
  EXPECT_EQ(output, "Scene: Splash\n");
  std::ifstream file(dir / "game.log");
  std::string logged{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_NE(logged.find("Scene: Splash\n"), std::string::npos) << logged;
  // More than one line in the file shows that the log holds more than the scene line the terminal
  // got.
  EXPECT_GT(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;

  // The second run shares the data folder, but the log was already read into memory, so the checks
  // above can't see what this run writes.
  auto [verboseCode, verbose] = runGame(args + " --verbose");
  EXPECT_EQ(verboseCode, 0);
  // Just the length is compared, because the extra log lines may vary from run to run.
  EXPECT_GT(verbose.size(), output.size());
  EXPECT_NE(verbose.find("Scene: Splash\n"), std::string::npos);
}

}  // namespace

// How a run of the game executable ends: --frames stops a script or the autopilot too, and a data folder
// that cannot take the progress is said once at the start and again, with a failing exit code, at the end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "support/FullDisk.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using harness::runGame;

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RunEnds, FramesStopAScriptAndTheAutopilot) {
  harness::TempDir dir;
  std::ofstream(dir / "long.script") << "wait 3\nexpect scene Nowhere\n";
  auto [code, output] = runGame("--headless --frames 30 --script '" + (dir / "long.script").string() + "'");
  EXPECT_EQ(code, 0) << output;
  EXPECT_NE(output.find("script line 1: stopped after 30 frames, the frame limit; the lines from here on were not played"),
            std::string::npos)
      << output;

  auto [pilotCode, pilot] = runGame("--headless --frames 60 --autopilot Smokefactory:0");
  EXPECT_EQ(pilotCode, 3) << pilot;
  EXPECT_NE(pilot.find("stopped"), std::string::npos) << pilot;
}

TEST(RunEnds, AFolderThatCannotTakeTheProgressIsSaidOnceAndTheRunFails) {
  harness::TempDir dir;
  std::ofstream(dir / "plain-file") << "a file, not a folder";
  std::ofstream(dir / "win.script") << "set Coins 500\nframes 2\n";
  const std::string script = " --headless --script '" + (dir / "win.script").string() + "'";
  struct Case {
    std::string folder;
    bool full = false;
  };
  std::vector<Case> cases = {{(dir / "plain-file").string()}, {"/proc/version/game"}, {(dir / "ok").string(), true}};
  if (::geteuid() != 0) {  // the owner of everything writes anywhere
    std::filesystem::create_directories(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0555);
    cases.push_back({(dir / "locked").string()});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    std::pair<int, std::string> run;
    {
      std::optional<harness::FullDisk> full;
      if (c.full) full.emplace();
      run = runGame("--data-dir '" + c.folder + "'" + script);
    }
    auto& [code, output] = run;
    EXPECT_EQ(code, 1) << output;
    EXPECT_EQ(count(output, "game: the data folder " + c.folder + " cannot be written ("), 1u) << output;
    EXPECT_EQ(count(output, "game: this run's progress was not saved in " + c.folder + "\n"), 1u) << output;
  }

  // A folder that takes the save ends quietly.
  auto [code, output] = runGame("--data-dir '" + (dir / "ok").string() + "'" + script);
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(output.find("game: "), std::string::npos) << output;
}

}  // namespace

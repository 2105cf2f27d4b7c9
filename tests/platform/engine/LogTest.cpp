// The log: what a line may hold, how many are kept, and the log file beside the stored settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/engine/AnalyticsFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogFile.h"
#include "support/FullDisk.h"
#include "support/OddFiles.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> fileLines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(Log, ControlCharactersAreEscapedSoNoTextForgesALine) {
  struct Case {
    std::string line, kept;
  };
  const Case cases[] = {
      {"Level Failed", "Level Failed"},
      {"key\ngame-check: content: 0 errors", "key\\ngame-check: content: 0 errors"},
      {std::string("nul\0cut", 7), "nul\\x00cut"},
      {"tab\tand\rreturn\x1b[2J", "tab\\tand\\rreturn\\x1b[2J"},
      {"naïve 日本 \\ stays", "naïve 日本 \\ stays"},
  };
  for (const Case& c : cases) {
    Log log;
    log.info(c.line);
    EXPECT_EQ(log.lines().back(), c.kept);
  }
  Log log;
  log.info(std::string(9 << 20, 'x'));
  EXPECT_EQ(log.lines().back(), std::string(Log::kMaxLineBytes, 'x') + "…");
}

TEST(Log, MemoryKeepsTheLatestLinesAndSinksHearEveryOneWithItsKind) {
  std::vector<std::pair<std::string, bool>> heard;
  Log log({[&](const std::string& line, bool notice) { heard.emplace_back(line, notice); }});
  log.notice("Scene: Splash");
  for (std::size_t i = 0; i < Log::kKeep + 10; ++i) log.info("line " + std::to_string(i));
  EXPECT_EQ(log.lines().size(), Log::kKeep);
  EXPECT_EQ(log.lines().front(), "line 10");
  EXPECT_EQ(heard.size(), Log::kKeep + 11);
  EXPECT_EQ(heard.front(), std::make_pair(std::string("Scene: Splash"), true));
  EXPECT_FALSE(heard.back().second);
}

TEST(LogFile, EveryLineGoesToTheFileWhichRotatesPastItsLimit) {
  harness::TempDir dir;
  Log log({logFileSink(dir / "data", {}, 100)});
  std::vector<std::string> lines;
  for (int i = 0; i < 12; ++i) lines.push_back("line " + std::to_string(i) + " of the log");  // 18 bytes
  for (const auto& line : lines) log.info(line);
  EXPECT_EQ(fileLines(dir / "data" / "game.log.1"), std::vector<std::string>(lines.begin() + 5, lines.begin() + 10));
  EXPECT_EQ(fileLines(dir / "data" / "game.log"), std::vector<std::string>(lines.begin() + 10, lines.end()));
}

// A full disk, or one of the odd files standing where a file is written.
struct Obstacle {
  std::string what;
  std::function<void(const fs::path&)> make;
  rlim_t room;
};

std::vector<Obstacle> obstacles() {
  std::vector<Obstacle> out{{"a full disk", [](const fs::path&) {}, 20}};
  for (harness::OddFile& odd : harness::oddFiles("/dev/null")) out.push_back({odd.what, odd.make, RLIM_INFINITY});
  return out;
}

// The log file and the analytics file, whatever is in their place: the game goes on, and says so once.
TEST(LogFile, AFullDiskOrAnOddFileInPlaceStopsNothingAndIsReportedOnce) {
  const std::vector<Obstacle> cases = obstacles();
  for (const Obstacle& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    c.make(dir / "game.log");
    c.make(dir / "analytics.jsonl");
    std::vector<std::string> failures;
    Engine engine([&] {
      EngineOptions o;
      o.logSinks.push_back(logFileSink(dir.path(), [&](const std::string& why) { failures.push_back(why); }));
      return o;
    }());
    engine.analytics().setSink(analyticsFileSink(dir.path(), engine.time(), engine.log()));
    {
      harness::FullDisk full(c.room);
      for (int i = 0; i < 5; ++i) {
        engine.log().info("a line that does not fit");
        engine.analytics().event("an event that does not fit");
        engine.step(1.0f / 60);
      }
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].rfind("Could not write the log file " + (dir / "game.log").string() + " (", 0), 0u)
        << failures[0];
    EXPECT_EQ(std::count_if(engine.log().lines().begin(), engine.log().lines().end(),
                            [](const std::string& l) { return l.starts_with("Could not write analytics to "); }),
              1);
    EXPECT_EQ(engine.log().lines().size(), 6u);
    EXPECT_EQ(engine.analytics().events().size(), 5u);
  }
}

// The rotation moves the log onto `game.log.1`, whatever stood there: a pipe or a link is replaced
// (never written through); a directory can't be, and turns the file off. A full disk after the move
// leaves the older lines kept. Either way the lines go on in memory and a failure is said once.
TEST(LogFile, WhateverStandsWhereTheRotationMovesTheLogTheGameGoesOn) {
  struct Case {
    Obstacle obstacle;
    bool rotated;
    const char* failure;  // the reason in the one failure line, or nullptr for none
  };
  std::vector<Case> cases;
  for (Obstacle& o : obstacles()) {
    bool directory = o.what == "a directory", full = o.what == "a full disk";
    if (full) o.room = 0;
    cases.push_back({o, !directory, directory ? "(rotate: " : full ? "(write: " : nullptr});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obstacle.what);
    harness::TempDir dir;
    std::vector<std::string> failures;
    Log log({logFileSink(dir.path(), [&](const std::string& why) { failures.push_back(why); }, 100)});
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) lines.push_back("line " + std::to_string(i) + " of the log");  // 18 bytes
    for (int i = 0; i < 5; ++i) log.info(lines[static_cast<std::size_t>(i)]);
    c.obstacle.make(dir / "game.log.1");
    {
      harness::FullDisk full(c.obstacle.room);
      for (int i = 5; i < 10; ++i) log.info(lines[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(log.lines().size(), 10u);
    std::vector<std::string> older(lines.begin(), lines.begin() + 5), newer(lines.begin() + 5, lines.end());
    if (c.failure) {
      ASSERT_EQ(failures.size(), 1u);
      EXPECT_NE(failures[0].find(c.failure), std::string::npos) << failures[0];
    } else {
      EXPECT_EQ(failures, std::vector<std::string>{});
      EXPECT_EQ(fileLines(dir / "game.log"), newer);
    }
    EXPECT_EQ(fs::is_regular_file(fs::symlink_status(dir / "game.log.1")), c.rotated);
    EXPECT_EQ(fileLines(dir / (c.rotated ? "game.log.1" : "game.log")), older);
  }
}

}  // namespace

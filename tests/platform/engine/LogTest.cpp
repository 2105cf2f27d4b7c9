// The log: what a line may hold, how many are kept, and the log file beside the stored settings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/engine/AnalyticsFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogFile.h"
#include "support/FullDisk.h"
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

// The log file and the analytics file, whatever is in their place: the game goes on, and says so once.
TEST(LogFile, AFullDiskOrAnOddFileInPlaceStopsNothingAndIsReportedOnce) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    rlim_t room;
  };
  const Case cases[] = {
      {"a full disk", [](const fs::path&) {}, 20},
      {"a directory", [](const fs::path& p) { fs::create_directories(p); }, RLIM_INFINITY},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, RLIM_INFINITY},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, RLIM_INFINITY},
  };
  for (const Case& c : cases) {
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

}  // namespace

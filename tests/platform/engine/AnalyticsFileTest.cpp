// Analytics events land in the JSON-lines file with the frame that raised them.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/AnalyticsFile.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"

namespace {

// Sends events through an analytics file sink into a temporary folder and reads the file back line
// by line. The sink is given the engine's clock, which supplies the frame number in each line, and
// its log, which takes the report when writing fails. The tests cover the line format, rotation at
// a size limit and a path that can't be written.
TEST(AnalyticsFile, EachEventIsALineWithItsFrame) {
  harness::TempDir dir;
  engine::Engine engine;
  engine.analytics().setSink(engine::analyticsFileSink(dir / "data", engine.time(), engine.log()));
  engine.analytics().event("level_start");
  engine.step(1.0f / 60);
  engine.step(1.0f / 60);
  engine.analytics().event("say \"hi\"\n");

  std::ifstream in(dir / "data" / "analytics.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The first event comes before any step, so its frame is 0; the second follows two steps. The
  // quotes and the newline in its name are escaped, which keeps one event to one line.
  EXPECT_EQ(lines, (std::vector<std::string>{R"({"event":"level_start","frame":0})",
                                             R"({"event":"say \"hi\"\n","frame":2})"}));
  // The engine's own list keeps the names raw, without the escapes of the file.
  EXPECT_EQ(engine.analytics().events(), (std::deque<std::string>{"level_start", "say \"hi\"\n"}));
}

// Like the log, the file moves to analytics.jsonl.1 before a line would take it past its limit.
TEST(AnalyticsFile, TheFileRotatesPastItsLimit) {
  harness::TempDir dir;
  engine::Engine engine;
  engine.analytics().setSink(engine::analyticsFileSink(dir.path(), engine.time(), engine.log(), 100));
  for (int i = 0; i < 7; ++i) engine.analytics().event("event_" + std::to_string(i));  // 31 bytes a line
  auto lines = [&](const char* name) {
    std::ifstream in(dir / name);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  // Three lines fit under 100 bytes and a fourth would not. Events 0 to 2 fill the first file, 3
  // to 5 the second, and event 6 opens a third. The second rotation replaces the old .1 file, so
  // events 0 to 2 are gone.
  EXPECT_EQ(lines("analytics.jsonl.1"), (std::vector<std::string>{R"({"event":"event_3","frame":0})",
                                                                  R"({"event":"event_4","frame":0})",
                                                                  R"({"event":"event_5","frame":0})"}));
  EXPECT_EQ(lines("analytics.jsonl"), (std::vector<std::string>{R"({"event":"event_6","frame":0})"}));
}

TEST(AnalyticsFile, AnUnwritableFileIsLoggedOnce) {
  harness::TempDir dir;
  std::ofstream(dir / "plain-file") << "";
  engine::Engine engine;
  // The target folder is a regular file here, so nothing can be created beneath it and both events
  // fail to be written.
  engine.analytics().setSink(engine::analyticsFileSink(dir / "plain-file", engine.time(), engine.log()));
  engine.analytics().event("a");
  engine.analytics().event("b");
  EXPECT_EQ(engine.log().lines().size(), 1u);
  EXPECT_TRUE(engine.log().contains("Could not write analytics to "));
}

}  // namespace

// The settings file: restarts, any text, damaged files, a crash in the middle of a save, the data dir.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <limits>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/FileSettings.h"
#include "platform/engine/Log.h"
#include "support/DeepJson.h"
#include "support/EnvVar.h"
#include "support/FullDisk.h"
#include "support/OddFiles.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Runs FileSettingsBackend, directly or through Settings and Engine, on real files in a fresh
// temporary directory. A restart is played by building a new backend on the same directory, so
// whatever the earlier one left on disk is what the next one finds. Loading can itself rename
// files, so the checks on the directory come after the load. The tests damage or replace files by
// hand between saves, then check the values loaded, the log lines and the names left behind.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next line of a test runs. An existing file is replaced, and binary mode keeps the text byte
// for byte.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The number appears both as an int and inside the name, so a test can tell which save it has by
// comparing snapshots or by searching the raw file for a text such as "player 2".
SettingsSnapshot level(int n) { return {{{"Level", n}}, {{"name", "player " + std::to_string(n)}}}; }

// Two saves: level 2 in the file, level 1 in the backup.
void saveTwice(const fs::path& dir, Log& log) {
  FileSettingsBackend writer(dir);
  writer.save(level(1), log);
  writer.save(level(2), log);
}

TEST(FileSettings, ValuesOfAnyTextSurviveARestartUnchanged) {
  // Every text serves as a key and as a value. The one with a NUL needs its length given (3
  // letters, the NUL, 6 letters make 10), or the string would end at the NUL. The last four are
  // not valid UTF-8 and must come back with the same bytes.
  const std::vector<std::string> texts = {
      "",
      "GameCurrency",
      "with \"quotes\", \\backslashes\\ and {braces}",
      "line\nbreak\ttab\rreturn",
      "naïve café 日本語 🎯",
      std::string("nul\0inside", 10),
      "\xff\xfe not UTF-8",
      "\xc0\xaf overlong slash",
      "\xed\xa0\x80 lone surrogate",
      "cut short \xe2\x82",
  };
  harness::TempDir dir;
  Log log;
  SettingsSnapshot written;
  {
    // The inner scope destroys the first Settings before a second one opens the same directory.
    Settings settings(log, std::make_unique<FileSettingsBackend>(dir.path()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      settings.setInt(texts[i], static_cast<std::int32_t>(i));
      // Pairs each key with the next text, wrapping round at the end: the tenth key gets texts[0],
      // the empty string.
      settings.setString(texts[i], texts[(i + 1) % texts.size()]);
    }
    settings.setInt("lowest", std::numeric_limits<std::int32_t>::min());
    settings.setInt("highest", std::numeric_limits<std::int32_t>::max());
    settings.flush();
    written = settings.values();
  }
  Settings restarted(log, std::make_unique<FileSettingsBackend>(dir.path()));
  EXPECT_EQ(restarted.values(), written);
  // The message is evaluated only when the check fails, and then there is a line, so front() is
  // not called on an empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(FileSettings, DamagedFileFallsBackToTheBackupAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
  };
  // The two range cases sit one past the ends of a signed 32-bit number: 2147483647 and
  // -2147483648 are the last that fit.
  const Case cases[] = {
      {"cut short", R"({"ints": {"Level": 2)"},
      {"empty", ""},
      {"not an object", "[1, 2]"},
      {"section not an object", R"({"ints": 5})"},
      {"fraction", R"({"ints": {"Level": 1.5}})"},
      {"past 32 bits", R"({"ints": {"Level": 2147483648}})"},
      {"below 32 bits", R"({"ints": {"Level": -2147483649}})"},
      {"text for a number", R"({"ints": {"Level": "2"}})"},
      {"number for a text", R"({"strings": {"name": 2}})"},
      {"bad hex", R"({"hexStrings": {"6b": "zz"}})"},
      {"nested past the limit", harness::deepJson(R"({"ints": )", 100000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    Log log;
    // Has to come before the damage: it is what puts level 1 in the backup that the load falls
    // back to.
    saveTwice(dir.path(), log);
    writeFile(dir / "settings.json", c.text);

    // The load also renames the damaged file, which the checks below rely on.
    EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(1));
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix; what follows
    // it differs from case to case.
    EXPECT_EQ(log.lines()[0].rfind("Stored settings damaged (settings.json): ", 0), 0u) << log.lines()[0];
    EXPECT_TRUE(log.contains("kept as settings.json.damaged-1; using the backup")) << log.lines()[0];
    EXPECT_EQ(readFile(dir / "settings.json.damaged-1"), c.text);
    EXPECT_FALSE(fs::exists(dir / "settings.json"));
  }
}

TEST(FileSettings, WithoutAGoodCopyItStartsEmptyAndKeepsEveryDamagedFile) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    // File name to content, for the whole directory before and after the load.
    Files before;
    Files after;
    std::string logged;
  };
  // In the first case damaged-1 is taken, so the new file becomes damaged-2 and the older copy
  // keeps its content. In the second, the settings file and the backup are numbered apart, each
  // from 1.
  const Case cases[] = {
      {"an earlier damaged copy is there",
       {{"settings.json.damaged-1", "first"}, {"settings.json", "second"}},
       {{"settings.json.damaged-1", "first"}, {"settings.json.damaged-2", "second"}},
       "No backup of the stored settings (settings.json.bak); starting empty"},
      {"the backup is damaged too",
       {{"settings.json", "{"}, {"settings.json.bak", "[]"}},
       {{"settings.json.damaged-1", "{"}, {"settings.json.bak.damaged-1", "[]"}},
       "Stored settings backup damaged too (settings.json.bak): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    for (const auto& [name, text] : c.before) writeFile(dir / name, text);
    Log log;
    EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), SettingsSnapshot{});
    Files after;
    // Collects everything in the directory, so a stray or missing file fails the comparison too.
    // The map sorts by name, as directory order is unspecified.
    for (const auto& entry : fs::directory_iterator(dir.path()))
      after[entry.path().filename().string()] = readFile(entry.path());
    EXPECT_EQ(after, c.after);
    EXPECT_TRUE(log.contains(c.logged)) << testing::PrintToString(log.lines());
  }
}

TEST(FileSettings, AProcessKilledBeforeTheRenameLeavesTheOldFile) {
  harness::TempDir dir;
  Log log;
  FileSettingsBackend(dir.path()).save(level(1), log);

  // The child has its own copy of the memory but shares the directory, so only what it wrote to
  // disk reaches the parent.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log childLog;
    FileSettingsBackend backend(dir.path());
    backend.load(childLog);
    // SIGKILL can't be caught, so no destructor or other cleanup runs in the child, much as in a
    // real crash.
    backend.setBeforeRename([] { ::raise(SIGKILL); });
    backend.save(level(2), childLog);
    ::_exit(0);  // only when the hook did not stop the save
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save finished without the hook";
  // Level 2 in the temporary file shows that the kill came after the writing, not before it.
  EXPECT_NE(readFile(dir / "settings.json.tmp").find("player 2"), std::string::npos);

  FileSettingsBackend restarted(dir.path());
  EXPECT_EQ(restarted.load(log), level(1));
  EXPECT_TRUE(log.lines().empty());
  // The leftover temporary file must not stop the next save.
  restarted.save(level(3), log);
  EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(3));
}

TEST(FileSettings, ASaveThatCannotWriteIsReportedNotThrown) {
  harness::TempDir dir;
  writeFile(dir / "plain-file", "");
  Log log;
  // A path below a plain file can't be created by any user, so the save fails even when the tests
  // run as root, which file permissions would not ensure.
  FileSettingsBackend backend(dir / "plain-file" / "settings");
  auto error = backend.save(level(1), log);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->rfind("Could not save the stored settings", 0), 0u) << *error;
}

// What keeps the files elsewhere (a browser's database) hears of every save that reached the disk,
// and of no other.
TEST(FileSettings, OnlyASaveThatReachedTheDiskIsAnnounced) {
  harness::TempDir dir;
  writeFile(dir / "plain-file", "");
  Log log;
  int announced = 0;
  FileSettingsBackend good(dir.path()), bad(dir / "plain-file" / "settings");
  good.setAfterSave([&] { ++announced; });
  bad.setAfterSave([&] { ++announced; });
  good.save(level(1), log);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(1));
  // Confirms that this save failed; otherwise the unchanged count below would prove nothing.
  ASSERT_TRUE(bad.save(level(2), log));
  EXPECT_EQ(announced, 1);
}

TEST(FileSettings, ARunThatSavesNothingAfterADamagedFileStillStartsFromTheBackup) {
  harness::TempDir dir;
  Log log;
  saveTwice(dir.path(), log);
  writeFile(dir / "settings.json", "{ damaged");
  EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(1));  // sets the damaged file aside

  // The directory now has a backup but no settings.json, so this load reports a missing file, not
  // a damaged one.
  FileSettingsBackend next(dir.path());  // the run above saved nothing
  EXPECT_EQ(next.load(log), level(1));
  EXPECT_TRUE(log.contains("Stored settings missing (settings.json); using the backup"));
  next.save(level(3), log);
  // The second save turns the level 3 file into the backup in place of level 1, which the last
  // check looks for.
  next.save(level(4), log);
  EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(4));
  EXPECT_NE(readFile(dir / "settings.json.bak").find("player 3"), std::string::npos);
}

TEST(FileSettings, ASaveThatFailsOnAFullDiskStaysDirtyAndIsRetriedUntilItLands) {
  harness::TempDir dir;
  // The options hold a move-only backend, so a lambda called on the spot builds and returns them.
  Engine engine([&] {
    EngineOptions o;
    o.settings = std::make_unique<FileSettingsBackend>(dir.path());
    return o;
  }());
  engine.settings().setInt("GameCurrency", 111);
  engine.step(1.0f / 60);
  {
    harness::FullDisk full;
    engine.settings().setInt("GameCurrency", 222);
    // About 3.3 seconds of frames with no room on the disk: several tries may fail, but the log
    // gets one line.
    for (int i = 0; i < 200; ++i) engine.step(1.0f / 60);
    EXPECT_TRUE(engine.settings().dirty());
  }
  auto failures = std::count_if(
      engine.log().lines().begin(), engine.log().lines().end(),
      [](const std::string& l) { return l.find("Could not save the stored settings") != std::string::npos; });
  EXPECT_EQ(failures, 1) << testing::PrintToString(engine.log().lines());
  EXPECT_LT(engine.settings().saveCount(), 10);  // retries wait longer and longer, not every frame
  // One frame more than the longest wait between retries, so a retry falls due however far the
  // wait had grown.
  for (int i = 0; i < Settings::kMaxRetryFrames + 1; ++i) engine.step(1.0f / 60);
  EXPECT_FALSE(engine.settings().dirty());
  EXPECT_TRUE(engine.log().contains("Stored settings saved after "));
  Log log;
  EXPECT_EQ(FileSettingsBackend(dir.path()).load(log).ints.at("GameCurrency"), 222);
}

TEST(FileSettings, OddThingsInPlaceOfTheFilesAreSetAsideByNameWithoutHanging) {
  // Reading /dev/zero never reaches an end, so a load that read such a file to the end would hang
  // here.
  for (const harness::OddFile& c : harness::oddFiles("/dev/zero")) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    Log log;
    saveTwice(dir.path(), log);
    fs::remove(dir / "settings.json");
    c.make(dir / "settings.json");
    FileSettingsBackend backend(dir.path());
    EXPECT_EQ(backend.load(log), level(1));
    EXPECT_TRUE(log.contains("Stored settings damaged (settings.json): it "))
        << testing::PrintToString(log.lines());
    // symlink_status looks at the entry itself. Following a link instead would call one with no
    // target missing, though it was set aside.
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "settings.json.damaged-1")));
    EXPECT_EQ(backend.save(level(3), log), std::nullopt);

    // The backup odd as well, and the temporary file in the way of a save.
    fs::remove(dir / "settings.json");
    fs::remove(dir / "settings.json.bak");
    c.make(dir / "settings.json.bak");
    c.make(dir / "settings.json.tmp");
    FileSettingsBackend again(dir.path());
    // With the settings file removed and the backup unusable, there is nothing left to load.
    EXPECT_EQ(again.load(log), SettingsSnapshot{});
    EXPECT_TRUE(log.contains("Stored settings backup damaged too (settings.json.bak): it "));
    EXPECT_EQ(again.save(level(4), log), std::nullopt);
    // Reading level 4 back shows that the save got past the odd temporary file and left a proper
    // settings file.
    EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(4));
  }
}

TEST(FileSettings, DefaultDataDirFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
  // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
  // .local/share under HOME.
  const Case cases[] = {
      {"/srv/data", "/srv/data/shooter"},
      {nullptr, "/home/ann/.local/share/shooter"},
      {"", "/home/ann/.local/share/shooter"},
      {"relative/data", "/home/ann/.local/share/shooter"},
  };
  harness::EnvVar home("HOME", "/home/ann");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    harness::EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(defaultDataDir("shooter"), fs::path(c.expected));
  }
}

}  // namespace

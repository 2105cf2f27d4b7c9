// The settings file: restarts, any text, damaged files, a crash in the middle of a save, the data dir.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <limits>
#include <map>

#include "platform/engine/FileSettings.h"
#include "platform/engine/Log.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

SettingsSnapshot level(int n) { return {{{"Level", n}}, {{"name", "player " + std::to_string(n)}}}; }

TEST(FileSettings, ValuesOfAnyTextSurviveARestartUnchanged) {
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
    Settings settings(log, std::make_unique<FileSettingsBackend>(dir.path()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      settings.setInt(texts[i], static_cast<std::int32_t>(i));
      settings.setString(texts[i], texts[(i + 1) % texts.size()]);
    }
    settings.setInt("lowest", std::numeric_limits<std::int32_t>::min());
    settings.setInt("highest", std::numeric_limits<std::int32_t>::max());
    settings.flush();
    written = settings.values();
  }
  Settings restarted(log, std::make_unique<FileSettingsBackend>(dir.path()));
  EXPECT_EQ(restarted.values(), written);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(FileSettings, DamagedFileFallsBackToTheBackupAndIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    Log log;
    FileSettingsBackend writer(dir.path());
    writer.save(level(1), log);
    writer.save(level(2), log);
    writeFile(dir / "settings.json", c.text);

    EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(1));
    ASSERT_EQ(log.lines().size(), 1u);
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
    Files before;
    Files after;
    std::string logged;
  };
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

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log childLog;
    FileSettingsBackend backend(dir.path());
    backend.load(childLog);
    backend.setBeforeRename([] { ::raise(SIGKILL); });
    backend.save(level(2), childLog);
    ::_exit(0);  // only when the hook did not stop the save
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save finished without the hook";
  EXPECT_NE(readFile(dir / "settings.json.tmp").find("player 2"), std::string::npos);

  FileSettingsBackend restarted(dir.path());
  EXPECT_EQ(restarted.load(log), level(1));
  EXPECT_TRUE(log.lines().empty());
  restarted.save(level(3), log);
  EXPECT_EQ(FileSettingsBackend(dir.path()).load(log), level(3));
}

TEST(FileSettings, ASaveThatCannotWriteIsLoggedNotThrown) {
  harness::TempDir dir;
  writeFile(dir / "plain-file", "");
  Log log;
  FileSettingsBackend backend(dir / "plain-file" / "settings");
  EXPECT_NO_THROW(backend.save(level(1), log));
  EXPECT_TRUE(log.contains("Could not save the stored settings")) << testing::PrintToString(log.lines());
}

TEST(FileSettings, DefaultDataDirFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* expected;
  };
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

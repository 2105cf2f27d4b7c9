// Stored settings kept in a JSON file that survives crashes: atomic replace, a backup, damaged copies kept.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Settings.h"

namespace engine {

// The user's data directory for an application: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>.
std::filesystem::path defaultDataDir(const std::string& app);

// Keeps `settings.json` in a directory (created on the first save) with `settings.json.bak` beside it.
class FileSettingsBackend : public SettingsBackend {
 public:
  explicit FileSettingsBackend(std::filesystem::path dir);

  SettingsSnapshot load(Log& log) override;
  std::optional<std::string> save(const SettingsSnapshot& values, Log& log) override;

  // Why the folder cannot take a save (it cannot be made, is a file, is read-only or full), found by
  // writing a small file there and removing it; nothing when it can.
  std::optional<std::string> writable() const;

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path file() const { return dir_ / "settings.json"; }
  std::filesystem::path backupFile() const { return dir_ / "settings.json.bak"; }

  // Runs once the new contents are safely on disk and before anything is renamed; lets a test stop
  // the process at the most fragile moment of a save.
  void setBeforeRename(std::function<void()> hook) { beforeRename_ = std::move(hook); }
  // Runs after every save that reached the disk.
  void setAfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

 private:
  std::filesystem::path dir_;
  std::function<void()> beforeRename_;
  std::function<void()> afterSave_;
  bool mainIsGood_ = false;  // the file on disk was loaded or written by us, so it may become the backup
  bool backupWarned_ = false;
};

}  // namespace engine

// Stored settings: text keys to 32-bit integers and strings, saved at the end of a frame that wrote.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Log;

struct SettingsSnapshot {
  std::map<std::string, std::int32_t> ints;
  std::map<std::string, std::string> strings;
  friend bool operator==(const SettingsSnapshot&, const SettingsSnapshot&) = default;
};

// Keys the presenter keeps (the render quality, the touch layout the player arranged) start with
// "presenter.": they belong to the device, not to the game's state, so the state hash leaves them out.
inline bool isPresenterKey(std::string_view key) { return key.starts_with("presenter."); }

// The touch layout the player arranged. It places the level's on-screen controls, which are scene
// objects that recorded touches land on, so a recording carries the layout it started with; the
// other presenter keys (the render quality) stay out of recordings, so a run recorded at one
// quality replays at any.
inline constexpr const char* kControlLayoutKey = "presenter.controls";
inline bool isRecordedKey(std::string_view key) { return !isPresenterKey(key) || key == kControlLayoutKey; }

// Where the values live between runs.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual SettingsSnapshot load(Log& log) = 0;
  // Returns why the values could not be saved; nothing when they are.
  virtual std::optional<std::string> save(const SettingsSnapshot& values, Log& log) = 0;
};

class Settings {
 public:
  // Without a backend the values live in memory only.
  explicit Settings(Log& log, std::unique_ptr<SettingsBackend> backend = nullptr);

  std::int32_t getInt(const std::string& key) const { return getInt(key, 0); }
  std::int32_t getInt(const std::string& key, std::int32_t missing) const;
  void setInt(const std::string& key, std::int32_t value);
  // Read, add and write in one step; stops at the 32-bit limits instead of wrapping.
  std::int32_t addInt(const std::string& key, std::int32_t delta);
  std::string getString(const std::string& key) const;
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key) const;

  // Written since the last save that succeeded.
  bool dirty() const { return dirty_; }
  // Saves now if anything was written since the last good save (on quit, losing focus).
  void flush();
  // The engine's end of frame: a flush, except that after a failed save (a full disk) the next tries
  // wait a growing number of frames, up to kMaxRetryFrames. The failure is logged once, and so is
  // the save that finally succeeds.
  void frameFlush();
  int saveCount() const { return saves_; }
  static constexpr int kFirstRetryFrames = 15;
  static constexpr int kMaxRetryFrames = 960;
  const SettingsSnapshot& values() const { return values_; }

 private:
  Log& log_;
  std::unique_ptr<SettingsBackend> backend_;
  SettingsSnapshot values_;
  bool dirty_ = false;
  int saves_ = 0;
  int failures_ = 0;      // failed saves in a row
  int framesToRetry_ = 0;
};

}  // namespace engine

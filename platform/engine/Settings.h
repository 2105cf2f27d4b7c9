// Stored settings: text keys to 32-bit integers and strings, saved at the end of a frame that wrote.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Log;

struct SettingsSnapshot {
  std::map<std::string, std::int32_t> ints;
  std::map<std::string, std::string> strings;
  friend bool operator==(const SettingsSnapshot&, const SettingsSnapshot&) = default;
};

// Where the values live between runs.
class SettingsBackend {
 public:
  virtual ~SettingsBackend() = default;
  virtual SettingsSnapshot load(Log& log) = 0;
  virtual void save(const SettingsSnapshot& values, Log& log) = 0;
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

  bool dirty() const { return dirty_; }
  // Saves once if anything was written since the last save; the engine calls it each frame.
  void flush();
  int saveCount() const { return saves_; }
  const SettingsSnapshot& values() const { return values_; }

 private:
  Log& log_;
  std::unique_ptr<SettingsBackend> backend_;
  SettingsSnapshot values_;
  bool dirty_ = false;
  int saves_ = 0;
};

}  // namespace engine

// Stored settings in memory, saved through the backend once per frame that wrote.
#include "platform/engine/Settings.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Saturate.h"

namespace engine {

// Keeps all settings in values_, loaded once here, so reads don't go to the backend. Setters
// change values_ and set dirty_, and flush() saves the whole set, clearing dirty_ only on success.
// frameFlush() puts a growing wait between attempts after a failure.
Settings::Settings(Log& log, std::unique_ptr<SettingsBackend> backend) : log_(log), backend_(std::move(backend)) {
  if (backend_) values_ = backend_->load(log_);
}

std::int32_t Settings::getInt(const std::string& key, std::int32_t missing) const {
  auto it = values_.ints.find(key);
  return it == values_.ints.end() ? missing : it->second;
}

void Settings::setInt(const std::string& key, std::int32_t value) {
  values_.ints[key] = value;
  dirty_ = true;
}

std::int32_t Settings::addInt(const std::string& key, std::int32_t delta) {
  // A key not stored yet counts from getInt()'s default, and a sum past the 32-bit range stops at
  // the limit.
  std::int32_t v = saturatingAdd(getInt(key), delta);
  setInt(key, v);
  return v;
}

std::string Settings::getString(const std::string& key) const {
  auto it = values_.strings.find(key);
  return it == values_.strings.end() ? std::string() : it->second;
}

void Settings::setString(const std::string& key, const std::string& value) {
  values_.strings[key] = value;
  dirty_ = true;
}

bool Settings::hasKey(const std::string& key) const {
  return values_.ints.count(key) != 0 || values_.strings.count(key) != 0;
}

void Settings::flush() {
  if (!dirty_) return;
  ++saves_;
  // Without a backend there is no error, so the values simply count as saved.
  std::optional<std::string> error = backend_ ? backend_->save(values_, log_) : std::nullopt;
  if (!error) {
    if (failures_ > 0)
      log_.info("Stored settings saved after " + std::to_string(failures_) + " failed attempt" +
                (failures_ == 1 ? "" : "s"));
    dirty_ = false;
    failures_ = 0;
    return;
  }
  // Only the first failure of a row is logged.
  if (failures_ == 0) log_.info(*error + "; the game keeps the values and tries again");
  ++failures_;
  // The wait doubles with each failure: one, two, then four times kFirstRetryFrames, up to
  // kMaxRetryFrames. From the seventh on the maximum is taken directly, which keeps the shift at
  // five or less.
  framesToRetry_ = failures_ >= 7 ? kMaxRetryFrames : std::min(kMaxRetryFrames, kFirstRetryFrames << (failures_ - 1));
}

void Settings::frameFlush() {
  // A wait of 3 skips three calls and the fourth one saves; calling flush() directly ignores the
  // wait.
  if (framesToRetry_ > 0) {
    --framesToRetry_;
    return;
  }
  flush();
}

}  // namespace engine

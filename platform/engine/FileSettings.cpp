// The settings file: JSON written to a temporary file, synced, then renamed over the old one, whose
// last good state stays behind as the backup. A damaged file is set aside, never deleted.
#include "platform/engine/FileSettings.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/WholeFile.h"
#include "platform/engine/content/JsonFile.h"

namespace engine {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Names of the file's sections. Text that is not valid UTF-8 cannot be a JSON string, so entries
// whose key or value holds such bytes go, hex-encoded, into sections of their own.
constexpr const char* kInts = "ints";
constexpr const char* kStrings = "strings";
constexpr const char* kHexInts = "hexInts";
constexpr const char* kHexStrings = "hexStrings";
// Far above anything the game stores; a file past it is damaged (or a device behind a link).
constexpr std::uintmax_t kMaxSettingsBytes = 16u << 20;

struct Damage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

bool isUtf8(std::string_view s) {
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};  // overlong forms are invalid
  std::size_t i = 0;
  while (i < s.size()) {
    auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    std::uint32_t cp = lead & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < kSmallest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string toHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) {
    auto u = static_cast<unsigned char>(b);
    out += kDigits[u >> 4];
    out += kDigits[u & 0xF];
  }
  return out;
}

std::string fromHex(const std::string& hex) {
  auto digit = [&](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw Damage("'" + hex + "' is not hex text");
  };
  if (hex.size() % 2 != 0) throw Damage("'" + hex + "' is not hex text");
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2)
    out += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
  return out;
}

Json encode(const SettingsSnapshot& values) {
  Json doc = {{kInts, Json::object()}, {kStrings, Json::object()}};
  for (const auto& [key, value] : values.ints) {
    if (isUtf8(key))
      doc[kInts][key] = value;
    else
      doc[kHexInts][toHex(key)] = value;
  }
  for (const auto& [key, value] : values.strings) {
    if (isUtf8(key) && isUtf8(value))
      doc[kStrings][key] = value;
    else
      doc[kHexStrings][toHex(key)] = toHex(value);
  }
  return doc;
}

// Calls each(key, value) for every entry of an optional object section.
template <class Each>
void forEntries(const Json& doc, const char* name, Each each) {
  auto it = doc.find(name);
  if (it == doc.end()) return;
  if (!it->is_object()) throw Damage(std::string("'") + name + "' is not an object");
  for (const auto& [key, value] : it->items()) each(key, value);
}

std::int32_t asInt32(const Json& value, const std::string& key) {
  using Limits = std::numeric_limits<std::int32_t>;
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max()))
      return value.get<std::int32_t>();
  } else if (value.is_number_integer()) {
    auto n = value.get<std::int64_t>();
    if (n >= Limits::min() && n <= Limits::max()) return static_cast<std::int32_t>(n);
  }
  throw Damage("the value of '" + key + "' is not a 32-bit integer");
}

const std::string& asString(const Json& value, const std::string& key) {
  if (!value.is_string()) throw Damage("the value of '" + key + "' is not text");
  return value.get_ref<const std::string&>();
}

SettingsSnapshot decode(const Json& doc) {
  if (!doc.is_object()) throw Damage("the top level is not an object");
  SettingsSnapshot values;
  forEntries(doc, kInts, [&](const std::string& k, const Json& v) { values.ints[k] = asInt32(v, k); });
  forEntries(doc, kStrings, [&](const std::string& k, const Json& v) { values.strings[k] = asString(v, k); });
  forEntries(doc, kHexInts,
             [&](const std::string& k, const Json& v) { values.ints[fromHex(k)] = asInt32(v, k); });
  forEntries(doc, kHexStrings, [&](const std::string& k, const Json& v) {
    values.strings[fromHex(k)] = fromHex(asString(v, k));
  });
  return values;
}

struct ReadResult {
  bool missing = false;
  std::optional<SettingsSnapshot> values;
  std::string damage;  // why the file could not be used

  static ReadResult absent() {
    ReadResult r;
    r.missing = true;
    return r;
  }
  static ReadResult damaged(std::string why) {
    ReadResult r;
    r.damage = std::move(why);
    return r;
  }
};

ReadResult readStore(const fs::path& file) {
  WholeFile read = readWholeFile(file, kMaxSettingsBytes);
  if (read.missing) return ReadResult::absent();
  if (!read.ok()) return ReadResult::damaged("it " + read.error);
  try {
    ReadResult r;
    r.values = decode(parseContentJson(read.text, file.filename().string(), read.text.size()));
    return r;
  } catch (const std::exception& e) {
    return ReadResult::damaged(e.what());
  }
}

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Moves a damaged file to the first free `<name>.damaged-N`; an earlier damaged copy is never replaced.
// Returns the new name, or why it could not be moved.
std::string setAside(const fs::path& file) {
  for (int n = 1; n < 100000; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    // A hard link fails instead of replacing what is there; a plain rename is the fallback where a
    // file system has no hard links.
    if (::link(file.c_str(), aside.c_str()) == 0) {
      ::unlink(file.c_str());
      return "kept as " + aside.filename().string();
    }
    if (errno == EEXIST) continue;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(aside, ec))) continue;
    if (::rename(file.c_str(), aside.c_str()) == 0) return "kept as " + aside.filename().string();
    return "could not be set aside (" + errnoText("rename") + ")";
  }
  return "could not be set aside (no free name)";
}

// Writes the whole text and waits until it is on the disk. Returns an error, or nothing on success.
// Something other than a plain file in the way (a directory, a pipe, a link) is set aside first.
std::optional<std::string> writeDurably(const fs::path& path, const std::string& text) {
  std::error_code ec;
  auto status = fs::symlink_status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) setAside(path);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
  if (fd < 0) return errnoText("open");
  std::string_view left = text;
  while (!left.empty()) {
    ssize_t n = ::write(fd, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string err = errnoText("write");
      ::close(fd);
      return err;
    }
    left.remove_prefix(static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) {
    std::string err = errnoText("fsync");
    ::close(fd);
    return err;
  }
  if (::close(fd) != 0) return errnoText("close");
  return std::nullopt;
}

// Waits until a file's contents, or a directory's entries (flags O_DIRECTORY), are on the disk.
std::optional<std::string> syncPath(const fs::path& path, int flags) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return errnoText("open for fsync");
  std::optional<std::string> err;
  if (::fsync(fd) != 0) err = errnoText("fsync");
  ::close(fd);
  return err;
}

// Points the backup at the current file's contents, replacing the old backup in one rename.
std::optional<std::string> refreshBackup(const fs::path& file, const fs::path& backup) {
  fs::path next = backup;
  next += ".tmp";
  std::error_code ec;
  fs::remove(next, ec);
  if (::link(file.c_str(), next.c_str()) != 0) {
    fs::copy_file(file, next, ec);
    if (ec) return "copy: " + ec.message();
    if (auto err = syncPath(next, 0)) return err;
  }
  if (::rename(next.c_str(), backup.c_str()) != 0) return errnoText("rename backup");
  return std::nullopt;
}

}  // namespace

fs::path defaultDataDir(const std::string& app) {
  // A relative XDG_DATA_HOME is to be ignored, as the XDG rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / app;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user ? user->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / app;
}

FileSettingsBackend::FileSettingsBackend(fs::path dir) : dir_(std::move(dir)) {}

SettingsSnapshot FileSettingsBackend::load(Log& log) {
  mainIsGood_ = false;
  ReadResult main = readStore(file());
  if (main.values) {
    mainIsGood_ = true;
    return *main.values;
  }
  // A missing file with a backup beside it is what a run that set a damaged file aside and then saved
  // nothing leaves behind: the backup is still the player's progress.
  ReadResult backup = readStore(backupFile());
  std::string name = file().filename().string(), backupName = backupFile().filename().string();
  if (main.missing) {
    if (backup.missing) return {};
    log.info("Stored settings missing (" + name + "); using the backup");
  } else {
    log.info("Stored settings damaged (" + name + "): " + main.damage + "; " + setAside(file()) +
             "; using the backup");
  }
  if (backup.values) return *backup.values;
  if (backup.missing) {
    log.info("No backup of the stored settings (" + backupName + "); starting empty");
    return {};
  }
  log.info("Stored settings backup damaged too (" + backupName + "): " + backup.damage + "; " +
           setAside(backupFile()) + "; starting empty");
  return {};
}

std::optional<std::string> FileSettingsBackend::writable() const {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return "create directory: " + ec.message();
  fs::path probe = dir_ / "settings.json.probe";
  auto err = writeDurably(probe, "a save fits here\n");
  fs::remove(probe, ec);
  return err;
}

std::optional<std::string> FileSettingsBackend::save(const SettingsSnapshot& values, Log& log) {
  auto fail = [&](const std::string& why) {
    return "Could not save the stored settings (" + file().string() + "): " + why;
  };
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return fail("create directory: " + ec.message());

  fs::path tmp = dir_ / "settings.json.tmp";
  if (auto err = writeDurably(tmp, encode(values).dump(2) + "\n")) {
    fs::remove(tmp, ec);
    return fail(*err);
  }
  if (beforeRename_) beforeRename_();

  // Only a file known to be good may become the backup; a damaged one must never replace it.
  if (mainIsGood_) {
    if (auto err = refreshBackup(file(), backupFile()); err && !backupWarned_) {
      log.info("Could not keep a backup of the stored settings: " + *err);
      backupWarned_ = true;
    }
  }
  if (::rename(tmp.c_str(), file().c_str()) != 0) return fail(errnoText("rename"));
  mainIsGood_ = true;
  if (auto err = syncPath(dir_, O_DIRECTORY)) return fail(*err);
  if (afterSave_) afterSave_();
  return std::nullopt;
}

}  // namespace engine

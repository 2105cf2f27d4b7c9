// A text file the game appends lines to (the log, analytics). Writing never stops the game: a file
// that can't be opened or written (a full disk, a directory or a pipe in its place) turns the file
// off and says why once; the caller decides where to say it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
 public:
  // `rotateAt` 0: never. Otherwise a line that would take the file past it first moves the file to
  // `<name>.1` (replacing an older one) and starts a new one.
  explicit AppendFile(std::filesystem::path file, std::uintmax_t rotateAt = 0);
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile();

  // Appends the text and a newline. Returns false when the file is off (now or before).
  bool append(std::string_view line);
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  const std::filesystem::path& path() const { return file_; }
  // Called once, with the reason, when the file turns off.
  void onFailure(std::function<void(const std::string&)> report) { report_ = std::move(report); }

 private:
  bool open();
  void fail(const std::string& why);

  std::filesystem::path file_;
  std::uintmax_t rotateAt_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  bool failed_ = false;
  std::string failure_;
  std::function<void(const std::string&)> report_;
};

}  // namespace engine

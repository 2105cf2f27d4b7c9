// A file the game writes as it goes: appending lines (the log, analytics) or starting it anew
// (recordings, screenshots). Writing never stops the game: a file that can't be opened or written (a
// full disk, a directory, a pipe or a link in its place) turns the file off and says why once; the
// caller decides where to say it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AppendFile {
 public:
  enum class Start { Keep, Anew };  // what is in the file already: appended to, or emptied at opening
  // `rotateAt` 0: never. Otherwise a line that would take the file past it first moves the file to
  // `<name>.1` (replacing an older one) and starts a new one.
  explicit AppendFile(std::filesystem::path file, std::uintmax_t rotateAt = 0, Start start = Start::Keep);
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile();

  // Appends the text and a newline. Returns false when the file is off (now or before).
  bool append(std::string_view line);
  // Appends the bytes as they are.
  bool write(std::string_view bytes);
  // Opens the file now rather than at the first write; false when it can't be.
  bool open();
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  const std::filesystem::path& path() const { return file_; }
  // Called once, with the reason, when the file turns off.
  void onFailure(std::function<void(const std::string&)> report) { report_ = std::move(report); }

 private:
  void fail(const std::string& why);

  std::filesystem::path file_;
  std::uintmax_t rotateAt_;
  Start start_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  bool failed_ = false;
  std::string failure_;
  std::function<void(const std::string&)> report_;
};

}  // namespace engine

// Appending lines with plain system calls: opened without blocking and without following a link at
// the last step, so a pipe or a link to a device in the file's place is refused, not waited on.
#include "platform/engine/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

AppendFile::AppendFile(std::filesystem::path file, std::uintmax_t rotateAt, Start start)
    : file_(std::move(file)), rotateAt_(rotateAt), start_(start) {}

AppendFile::~AppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

void AppendFile::fail(const std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  failed_ = true;
  failure_ = why;
  if (report_) report_(why);
}

bool AppendFile::open() {
  if (fd_ >= 0) return true;
  if (failed_) return false;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // Emptied only once it is known to be a plain file: a device in its place is never truncated.
  fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
               0600);
  if (fd_ < 0) {
    fail(std::string("open: ") + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    fail("not a plain file");
    return false;
  }
  size_ = static_cast<std::uintmax_t>(st.st_size);
  if (start_ == Start::Anew && size_ > 0) {
    if (::ftruncate(fd_, 0) != 0) {
      fail(std::string("truncate: ") + std::strerror(errno));
      return false;
    }
    size_ = 0;
  }
  return true;
}

bool AppendFile::append(std::string_view line) {
  std::string text;
  text.reserve(line.size() + 1);
  text.append(line).push_back('\n');
  return write(text);
}

bool AppendFile::write(std::string_view bytes) {
  if (!open()) return false;
  std::uintmax_t need = bytes.size();
  if (rotateAt_ && size_ > 0 && size_ + need > rotateAt_) {
    std::filesystem::path older = file_;
    older += ".1";
    ::close(fd_);
    fd_ = -1;
    if (::rename(file_.c_str(), older.c_str()) != 0) {
      fail(std::string("rotate: ") + std::strerror(errno));
      return false;
    }
    if (!open()) return false;
  }
  std::string_view left = bytes;
  while (!left.empty()) {
    ssize_t n = ::write(fd_, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fail(std::string("write: ") + std::strerror(n < 0 ? errno : ENOSPC));
      return false;
    }
    left.remove_prefix(static_cast<std::size_t>(n));
    size_ += static_cast<std::uintmax_t>(n);
  }
  return true;
}

}  // namespace engine

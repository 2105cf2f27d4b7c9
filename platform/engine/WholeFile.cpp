// Opening without blocking, then checking what was opened: a pipe's writer or a device never gets to
// hold the reader up.
#include "platform/engine/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string tooLarge(std::uintmax_t cap) {
  constexpr std::uintmax_t kMiB = 1u << 20;
  return "is larger than " + (cap % kMiB == 0 ? std::to_string(cap / kMiB) + " MiB" : std::to_string(cap) + " bytes");
}

}  // namespace

WholeFile readWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
  WholeFile out;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT)
      out.missing = true;
    else
      out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    out.error = "is a directory, not a file";
  } else if (!S_ISREG(st.st_mode)) {
    out.error = "is not a plain file";
  } else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    out.error = tooLarge(maxBytes);
  } else {
    // The size may change while we read: read to the end, but never past the cap.
    out.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
      if (got == out.text.size()) {
        if (out.text.size() > maxBytes) break;
        out.text.resize(out.text.size() + 4096);
      }
      ssize_t n = ::read(fd, out.text.data() + got, out.text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        out.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    out.text.resize(got);
    if (out.error.empty() && got > maxBytes) out.error = tooLarge(maxBytes);
  }
  ::close(fd);
  if (!out.error.empty()) out.text.clear();
  return out;
}

}  // namespace engine

// A full disk without root: a file-size limit makes every write past it fail as a full disk does
// (SIGXFSZ ignored, so the write returns an error instead of ending the process).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace harness {

class FullDisk {
 public:
  // Files may grow to `bytes` and no further while this lives.
  explicit FullDisk(rlim_t bytes = 0) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace harness

// A private X display (Xvfb) for tests and benchmarks on machines without a screen: started on a
// free display number, named in DISPLAY while it runs.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

namespace desktop {

class VirtualDisplay {
 public:
  // Null with `error` set when the server cannot start (not installed, refused).
  static std::unique_ptr<VirtualDisplay> start(std::string& error, int width = 1280, int height = 720);
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  // Stops the server and gives DISPLAY back its old value.
  ~VirtualDisplay();

  const std::string& name() const { return name_; }

 private:
  VirtualDisplay(pid_t server, std::string name);
  pid_t server_;
  std::string name_;
  std::optional<std::string> oldDisplay_, oldDriver_;
};

}  // namespace desktop

// Starting and stopping Xvfb; the server reports the display it took through a pipe (-displayfd).
#include "platform/desktop/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace desktop {

namespace {

constexpr int kStartTimeoutMs = 10000;

// Keeps an unset variable apart from one set to an empty string, so restoreEnv() can bring back
// either state.
std::optional<std::string> getEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void restoreEnv(const char* name, const std::optional<std::string>& value) {
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

// Waits until the server has exited, which also reaps it; a wait interrupted by a signal is
// repeated.
void stop(pid_t server) {
  ::kill(server, SIGTERM);
  while (::waitpid(server, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::unique_ptr<VirtualDisplay> VirtualDisplay::start(std::string& error, int width, int height) {
  int fds[2];
  if (::pipe(fds) != 0) {
    error = "cannot make a pipe for Xvfb";
    return nullptr;
  }
  // The child inherits the pipe's write end under this same number, and it stays open across exec.
  std::string fd = std::to_string(fds[1]);
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                        screen.c_str(), "-nolisten",  "tcp",      nullptr};
  pid_t server = ::fork();
  if (server < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    error = "cannot start Xvfb";
    return nullptr;
  }
  if (server == 0) {
    ::close(fds[0]);
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    ::execvp(argv[0], const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes its display number and a newline once it takes connections.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c = 0;
  // The timeout applies to each byte, not to the whole number. The parent has closed its write
  // end, so a server that dies ends the loop by end of file instead of the full wait.
  while (::poll(&wait, 1, kStartTimeoutMs) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
    number.push_back(c);
  ::close(fds[0]);
  // Only a newline proves the number is complete: "99" and a newline becomes display ":99", while
  // a timeout or an early end counts as failure.
  if (c != '\n' || number.empty()) {
    stop(server);
    error = "Xvfb did not start (is the xvfb package installed?)";
    return nullptr;
  }
  // The constructor is private, so std::make_unique can't reach it.
  return std::unique_ptr<VirtualDisplay>(new VirtualDisplay(server, ":" + number));
}

VirtualDisplay::VirtualDisplay(pid_t server, std::string name)
    : server_(server),
      name_(std::move(name)),
      oldDisplay_(getEnv("DISPLAY")),
      oldDriver_(getEnv("SDL_VIDEODRIVER")) {
  ::setenv("DISPLAY", name_.c_str(), 1);
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
}

// The server is gone before the variables return to the values saved by the constructor.
VirtualDisplay::~VirtualDisplay() {
  stop(server_);
  restoreEnv("DISPLAY", oldDisplay_);
  restoreEnv("SDL_VIDEODRIVER", oldDriver_);
}

}  // namespace desktop

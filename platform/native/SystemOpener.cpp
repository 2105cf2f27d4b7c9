// Starts xdg-open through a double fork: the game never waits on the browser and leaves no zombie.
#include "platform/desktop/SystemOpener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace desktop {

bool openWithSystem(const std::string& url) {
  // Built before forking: the child of a threaded process should do as little as it can.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t middle = ::fork();
  if (middle < 0) return false;
  if (middle == 0) {
    pid_t opener = ::fork();
    if (opener == 0) {
      ::execvp(argv[0], const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::_exit(opener < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace desktop

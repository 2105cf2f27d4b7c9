// The native desktop: an X11 or Wayland window with an OpenGL 3.3 core context, a plain frame loop,
// files that are stored where they are written.
#include "platform/desktop/Host.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace desktop::host {

namespace {
bool named(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}
// Of the shape of the system sound library's error handler; what it would print goes nowhere.
extern "C" void ignoreSoundLibrary(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

bool displayAvailable() { return named("DISPLAY") || named("WAYLAND_DISPLAY"); }

void chooseVideoDriver() {
  // Only drivers that show a window: with a display named but not served, SDL would fall back to
  // drawing off screen and the player would see nothing. SDL_VIDEODRIVER still has the last word.
  // Only the display systems the environment names are tried.
  bool x11 = named("DISPLAY"), wayland = named("WAYLAND_DISPLAY");
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER,
                          x11 && wayland ? "x11,wayland"
                          : wayland      ? "wayland"
                                         : "x11",
                          SDL_HINT_DEFAULT);
}

void requestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

// The system sound library prints its own lines to the terminal when it finds no card ("ALSA lib ...
// Unknown PCM default"); the game says itself when no device opens. The library is opened here, when
// it is installed, and kept open, so SDL's audio finds the same one with its messages turned off.
void prepareSound() {
  static bool done = false;
  if (done) return;
  done = true;
  void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (void* set = ::dlsym(library, "snd_lib_error_set_handler"))
    reinterpret_cast<int (*)(Handler)>(set)(&ignoreSoundLibrary);
}

const char* contextName() { return "OpenGL 3.3"; }

// The shader bodies are GLSL 330 core written to map 1:1 to ES 300.
const char* shaderPrelude() { return "#version 330 core\n"; }

void runFrames(std::function<bool()> frame, std::function<int()> done, bool) {
  while (frame()) {
  }
  done();
}

bool pointerIsMouse() { return true; }

bool playable() { return true; }  // a window of any shape lays the game out  // SDL tells a touch screen's fingers apart itself

void setTyping(bool typing, const std::string&) {
  if (typing)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void storedFilesChanged() {}

void setStoreFailureReport(std::function<void(const std::string&)>) {}

}  // namespace desktop::host

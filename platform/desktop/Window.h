// The game window with its GL context (OpenGL 3.3 core, or OpenGL ES 3 in a browser), and whether
// there is a display to open it on.
#pragma once

#include <stdexcept>
#include <string>

struct SDL_Window;

namespace desktop {

// The window or its GL context could not be made; the text says why in one line.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  std::string title = "Game";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// There is a display to open the window on (an X11 or Wayland display named in the environment).
bool displayAvailable();

class Window {
 public:
  explicit Window(const WindowOptions& options);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  SDL_Window* sdl() const { return window_; }
  // In pixels, what GL draws into.
  void drawableSize(int& width, int& height) const;
  // In the units of mouse events.
  void size(int& width, int& height) const;
  void swap();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace desktop

// Creating the SDL window and its GL context.
#include "platform/desktop/Window.h"

#include <SDL.h>

#include "platform/desktop/Host.h"

namespace desktop {

bool displayAvailable() { return host::displayAvailable(); }

Window::Window(const WindowOptions& options) {
  // A touch must reach the game once, as a finger, not again as a mouse click.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  host::chooseVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError(std::string("cannot open the game window: ") + SDL_GetError());
  host::requestContext();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn off screen, with its own depth
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError(std::string("cannot open the game window with ") + host::contextName() + " (" + why + ")");
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // SDL starts with text input on; it is switched on only while an input field has the focus.
  SDL_StopTextInput();
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace desktop

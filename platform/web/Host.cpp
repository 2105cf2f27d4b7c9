// The browser: the page's canvas with a WebGL 2 context, frames handed out by the page's animation
// frames, stored files kept in the browser's database (host.js copies them there), the phone's
// keyboard through a hidden text input of the page.
#include "platform/desktop/Host.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace desktop::host {

namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<int()> done;
};
std::unique_ptr<Loop> running;

void onFrame() {
  if (!running || running->frame()) return;
  emscripten_cancel_main_loop();
  // What the frames used stays as it is: the page is over (it offers to play again by loading
  // itself anew), and taking the sound down now would break the page's pending audio calls.
  Loop* ended = running.release();
  int code = ended->done();
  // The page decides what a finished game leaves on screen (it offers to play again).
  EM_ASM({ if (Module.onGameQuit) Module.onGameQuit($0); }, code);
}

std::function<void(const std::string&)>& storeFailureReport() {
  static std::function<void(const std::string&)> report;
  return report;
}

}  // namespace

bool displayAvailable() { return true; }

void chooseVideoDriver() {}  // the canvas is the only display SDL knows here

void requestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

void prepareSound() {}  // the page's audio context, resumed by the page on a tap

const char* contextName() { return "WebGL 2"; }

// GLSL ES 3.00 has no default precision for floats in fragment shaders nor for shadow samplers.
const char* shaderPrelude() {
  return "#version 300 es\n"
         "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2D;\n"
         "precision highp sampler2DShadow;\n";
}

void runFrames(std::function<bool()> frame, std::function<int()> done, bool shown) {
  running = std::make_unique<Loop>(Loop{std::move(frame), std::move(done)});
  // 0 frames a second: at the page's animation frames. The call returns, and so may main.
  emscripten_set_main_loop(onFrame, 0, false);
  // Nothing to draw: the next frame as soon as the page's events are handled, not at the next
  // animation frame (which would leave the machine idle for part of every one).
  if (!shown) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
}

bool pointerIsMouse() {
  return EM_ASM_INT({ return Module.gamePointerIsMouse(); }) != 0;
}

bool playable() {
  return EM_ASM_INT({ return Module.gamePlayable ? Module.gamePlayable() : 1; }) != 0;
}

void setTyping(bool typing, const std::string& text) {
  EM_ASM({ Module.gameKeyboard($0, UTF8ToString($1)); }, typing, text.c_str());
}

void storedFilesChanged() {
  EM_ASM({ Module.gameStore(); });
}

void setStoreFailureReport(std::function<void(const std::string&)> report) {
  storeFailureReport() = std::move(report);
}

}  // namespace desktop::host

// Called by host.js.
extern "C" {

// Text the player typed in the page's hidden input: "\b" deletes, "\n" ends, as the keys do.
EMSCRIPTEN_KEEPALIVE void game_web_type(const char* text) {
  std::size_t length = std::strlen(text);
  for (std::size_t at = 0; at < length;) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Whole UTF-8 characters per event, as many as fit.
    std::size_t most = std::min(length - at, sizeof e.text.text - 1), take = most;
    while (take > 0 && at + take < length && (static_cast<unsigned char>(text[at + take]) & 0xC0) == 0x80) --take;
    if (take == 0) take = most;  // not UTF-8: cut anywhere rather than stall
    std::memcpy(e.text.text, text + at, take);
    SDL_PushEvent(&e);
    at += take;
  }
}

// The stored files could not be copied to the browser's database; said once until a copy succeeds.
EMSCRIPTEN_KEEPALIVE void game_web_store_failed(const char* why) {
  if (auto& report = desktop::host::storeFailureReport()) report(why);
}
}

// What the presenter asks of the system it runs on. Two hosts implement it: the native desktop
// (platform/native) and the browser (platform/web); the build picks one, so the presenter's code is
// the same for both.
#pragma once

#include <functional>
#include <string>

namespace desktop::host {

// There is somewhere to open the game window: a named X11 or Wayland display, or the page's canvas.
bool displayAvailable();
// Chooses SDL's video driver, before SDL's video starts.
void chooseVideoDriver();
// Asks for the GL context the presenter draws with, once SDL's video runs; contextName() says
// which context that is, for error messages.
void requestContext();
const char* contextName();
// Readies the system's sound before SDL's audio starts.
void prepareSound();
// Put before every shader body: the version line and default precisions of the host's GLSL.
const char* shaderPrelude();

// Calls `frame` for every frame the host shows until it returns false, then `done` once, which
// gives the run's exit code. The desktop loops here and returns after `done`; the browser hands
// `frame` to the page and returns at once, so whatever they use must outlive this call, and tells
// the page the game has ended. `shown`: the frames draw, at the screen's pace (the page's animation
// frames); otherwise (a headless run) they come as soon as the page has done its own work.
void runFrames(std::function<bool()> frame, std::function<int()> done, bool shown);

// The player points with a mouse (not a finger or a pen), so the game may lock the pointer to look
// around with it. A browser on a phone has no pointer to lock.
bool pointerIsMouse();

// The game can be played as the screen is now: false on a phone held upright, where the page asks
// the player to turn it; the game stands still until then.
bool playable();

// An input field holding `text` has the focus (or lost it): brings up the text input, on a phone
// its keyboard.
void setTyping(bool typing, const std::string& text);

// The stored files (settings, log, analytics) changed on disk: a host that keeps them elsewhere
// (the browser's database) copies them there. Failures reach `report` once until a copy succeeds.
void storedFilesChanged();
void setStoreFailureReport(std::function<void(const std::string&)> report);

}  // namespace desktop::host

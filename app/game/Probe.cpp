/*
 * Describes the running game on stdout as lines of text that another program can follow. Every
 * tenth frame builds the UI list and the player line afresh from the engine's components and
 * compares each with the text last printed. The two are remembered apart, so a moving player
 * doesn't repeat the UI list.
 */
#include "app/game/Probe.h"

#include <cmath>
#include <cstdio>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/PlayerController.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace app {

namespace {

constexpr int kEveryFrames = 10;

std::string format(const char* pattern, auto... values) {
  char buf[256];
  // Cuts the result at 255 characters, which is why uiList appends object names outside this
  // function.
  std::snprintf(buf, sizeof buf, pattern, values...);
  return buf;
}

std::string uiList(const engine::Engine& engine) {
  engine::Vec2 size = engine::UiScreen::sizeOf(engine);
  std::string out = format("probe screen %.0f %.0f\n", size.x, size.y);
  auto add = [&](const engine::Component& c) {
    engine::ScreenRect r = engine::frameOf(c.object()).onScreen();
    // Turns a y counted up from the bottom into one counted down from the top: on a screen 720
    // high, y 20 with height 100 prints as 600.
    out += format("probe ui %.0f %.0f %.0f %.0f ", r.x, size.y - r.y - r.height, r.width, r.height) +
           c.object().name + "\n";
  };
  engine.forEach<engine::Button>([&](const engine::Button& b) {
    if (b.interactable && b.enabled()) add(b);
  });
  engine.forEach<touch::MoveStick>(add);
  engine.forEach<touch::LookArea>(add);
  engine.forEach<touch::TouchButton>(add);
  return out + "probe ui end\n";
}

std::string playerLine(const engine::Engine& engine) {
  auto* player = engine.findFirst<kit::PlayerController>();
  auto* camera = engine::Camera::main(engine);
  if (!player || !camera) return {};
  engine::Vec3 p = player->transform().position(), f = camera->transform().forward();
  auto* weapon = engine.findFirst<game::WeaponBehavior>();
  // Facing +x gives 90 and -x gives -90; a bullet count of -1 means no weapon was found.
  return format("probe player %.3f %.3f %.3f %.2f %d\n", p.x, p.y, p.z,
                std::atan2(f.x, f.z) * 180 / engine::kPi, weapon ? weapon->bulletsLeft : -1);
}

void printIfChanged(const std::string& now, std::string& last) {
  if (now == last) return;
  // An empty text is remembered too, so a player line that vanishes and comes back the same is
  // printed again.
  last = now;
  std::fputs(now.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

void Probe::frameDone(engine::Engine& engine) {
  if (engine.time().frameCount % kEveryFrames != 0) return;
  printIfChanged(uiList(engine), lastUi_);
  printIfChanged(playerLine(engine), lastPlayer_);
}

}  // namespace app

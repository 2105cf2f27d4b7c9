// The on-screen move stick: a finger's offset from the stick's centre sets the move direction.
#include "platform/touch/MoveStick.h"

#include <cmath>

#include "platform/engine/Registry.h"
#include "platform/touch/TouchControls.h"

namespace touch {

engine::Vec2 MoveStick::centre() const {
  if (touched_) return centre_;
  engine::UiFrame frame = engine::frameOf(object());
  engine::ScreenRect zone = frame.onScreen();
  if (!floating) return zone.center();
  return {zone.x + restAnchor.x * zone.width + restPosition.x * frame.scale.x,
          zone.y + restAnchor.y * zone.height + restPosition.y * frame.scale.y};
}

float MoveStick::screenRadius() const {
  float r = radius * engine::frameOf(object()).scale.y;
  return std::isfinite(r) && r > 0 ? r : 0.0f;
}

engine::ScreenRect MoveStick::base() const {
  engine::Vec2 c = centre();
  float r = screenRadius();
  return {c.x - r, c.y - r, 2 * r, 2 * r};
}

void MoveStick::touchStart(engine::Vec2 at) {
  centre_ = floating ? at : centre();
  touched_ = true;
  touchMove(at);
}

void MoveStick::touchMove(engine::Vec2 at) {
  if (!touched_) return;
  float r = screenRadius();
  engine::Vec2 offset = at - centre_;
  float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // A floating stick is dragged along by a thumb past its rim, so turning back answers at once.
  if (floating && length > r && length > 0) {
    centre_ = at - offset * (r / length);
    offset = at - centre_;
  }
  // A stick of no size is pushed fully by any touch rather than dividing by zero.
  float scale = r > 0 ? 1.0f / r : 1e6f;
  addTouchControls(engine()).setStick(offset * scale);
}

void MoveStick::release() {
  if (!touched_) return;
  touched_ = false;
  addTouchControls(engine()).setStick({});
}

void MoveStick::describe(engine::Describe<MoveStick>& d) {
  d.field("radius", &MoveStick::radius)
      .field("floating", &MoveStick::floating)
      .field("restAnchor", &MoveStick::restAnchor)
      .field("restPosition", &MoveStick::restPosition)
      .field("opacity", &MoveStick::opacity)
      .field("baseSprite", &MoveStick::baseSprite)
      .field("knobSprite", &MoveStick::knobSprite);
}

}  // namespace touch

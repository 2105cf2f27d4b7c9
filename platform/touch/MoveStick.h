// The on-screen move stick: a finger's offset from the stick's centre sets the move direction. A
// floating stick has no fixed place: its object's rect is the zone where a thumb may land, the stick
// centres where it lands and follows a thumb that slides past the rim; at rest it is drawn at its
// rest position.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/RectTransform.h"

namespace touch {

class MoveStick : public engine::Component {
 public:
  float radius = 80.0f;  // layout units from the centre to a full push
  bool floating = false;
  // Of a floating stick at rest: its centre from the zone's corner `restAnchor` ((0, 0) the lower
  // left, (1, 1) the upper right), in layout units.
  engine::Vec2 restAnchor;
  engine::Vec2 restPosition{160, 160};
  float opacity = 0.8f;  // of its picture at rest; a touched stick shows fully
  // Pictures of the stick's base and knob; empty: plain faces.
  std::string baseSprite, knobSprite;

  // A finger lands at / moves to `at`, in screen pixels.
  void touchStart(engine::Vec2 at);
  void touchMove(engine::Vec2 at);
  void release();
  bool touched() const { return touched_; }

  // Where the stick is on the screen: its centre (where the thumb landed while touched) and the
  // radius in screen pixels; the square round it is what the stick covers.
  engine::Vec2 centre() const;
  float screenRadius() const;
  engine::ScreenRect base() const;

  void onDisable() override { release(); }

  static void describe(engine::Describe<MoveStick>& d);

 private:
  bool touched_ = false;
  engine::Vec2 centre_;  // while touched
};

}  // namespace touch

// The on-screen move stick: a finger's offset from the stick's centre sets the move direction.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace touch {

class MoveStick : public engine::Component {
 public:
  float radius = 80.0f;  // pixels from the centre to a full push

  // The finger's offset from the centre in screen pixels, y upwards.
  void touchAt(engine::Vec2 offset);
  void release();

  void onDisable() override { release(); }

  static void describe(engine::Describe<MoveStick>& d) { d.field("radius", &MoveStick::radius); }

 private:
  bool touched_ = false;
};

}  // namespace touch

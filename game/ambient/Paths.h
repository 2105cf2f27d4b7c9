// Tweened paths that repeat without end: a spinning ornament, a helicopter's beat, a vehicle's
// triangle. Each leg's completion starts the next leg by name.
#pragma once

#include "platform/engine/Component.h"

namespace game {

// One leg of a looping path: face a fixed way, then glide to (x, z) in the parent's coordinates,
// height unchanged, and on arrival send `next` to the object.
struct PathLeg {
  engine::Vec3 facing;  // world Euler angles, set at the start of the leg
  float x, z;
  float seconds;
  const char* next;
};
void startLeg(engine::SceneObject& object, const PathLeg& leg);

// A whole turn, then a still pause of the same length, over and over. Its `onComplete` also
// answers the completion messages other tweens send to its object.
class ItweenEffect : public engine::Component {
 public:
  void Spin();
  void onComplete();

  void onCreate() override { Spin(); }
  static void describe(engine::Describe<ItweenEffect>& d);
};

class HeliCopterMove : public engine::Component {
 public:
  void MoveTo();
  void MoveBack();

  void onCreate() override { MoveTo(); }
  static void describe(engine::Describe<HeliCopterMove>& d);
};

class TriAngularMove : public engine::Component {
 public:
  void MoveTo();
  void MoveBack();
  void MoveOn();

  void onCreate() override { MoveTo(); }
  static void describe(engine::Describe<TriAngularMove>& d);
};

}  // namespace game

// Models that keep turning on menus and maps: fans, guns on show, wheels, the loading circle.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"

namespace game {

// Turns about the vertical by a speed profile over time; tilts are flattened away each frame.
class Rotator : public engine::Component {
 public:
  engine::AnimationCurve curve{{{0.0f, 1.0f}}};
  float speed = 1;
  float time = 0;

  void onUpdate() override;
  static void describe(engine::Describe<Rotator>& d);
};

class FanRotation : public engine::Component {
 public:
  float SpinSpeed = 1000;
  bool isgun = false;  // a gun on show turns slowly about y instead of spinning like a fan

  void onUpdate() override;
  static void describe(engine::Describe<FanRotation>& d);
};

class GunsRotation : public engine::Component {
 public:
  float SpinSpeed = 1000;

  void onUpdate() override;
  static void describe(engine::Describe<GunsRotation>& d);
};

// A tumbling gun: fixed tilts per frame plus a spin per second.
class gunRotation : public engine::Component {
 public:
  float SpinSpeed = 1000;

  void onUpdate() override;
  static void describe(engine::Describe<gunRotation>& d);
};

class cameraRotator : public engine::Component {
 public:
  float speed = 10;

  // The screen behind it may have been left paused.
  void onCreate() override;
  void onUpdate() override;
  static void describe(engine::Describe<cameraRotator>& d);
};

// Turns by a fixed step each frame, so it spins faster on a faster machine, as it always has.
class loadingCircle : public engine::Component {
 public:
  float rotateSpeed = -5;

  void onUpdate() override;
  static void describe(engine::Describe<loadingCircle>& d);
};

class rotateWheels : public engine::Component {
 public:
  float rotateSpeed = 360;
  bool race = false;  // the car drives: its wheels turn

  void onUpdate() override;
  static void describe(engine::Describe<rotateWheels>& d);
};

}  // namespace game

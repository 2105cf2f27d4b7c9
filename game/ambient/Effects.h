// Blinking, pulsing, flickering and self-hiding decorations.
#pragma once

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"

namespace game {

// Blinks its image. A steady 1 s repeat and a 0.4 s on/off chain run over each other, which gives
// the irregular flicker the menus are known for.
class lightnigObj : public engine::Component {
 public:
  bool IsOnce = false;  // the image is lit

  void EnableDisable();
  void DisbaleEnable();

  void onCreate() override;
  static void describe(engine::Describe<lightnigObj>& d);

 private:
  void showImage(bool on);
  RefCheck check_;
};

// Pulses a flat (UI) object between two sizes by a fixed step per frame.
class ScaleTo : public engine::Component {
 public:
  bool isScalein = true;
  bool isScaleOut = false;
  float ScaleUp = 1.2f;
  float ScaleDown = 0.8f;
  float Speed = 0.01f;

  void onUpdate() override;
  static void describe(engine::Describe<ScaleTo>& d);
};

// Plays a light's intensity along a curve, then loops it, switches the light off, or holds.
class LightAnimation : public engine::Component {
 public:
  engine::AnimationCurve lightIntenseCurve;
  float m_DefaultIntensity = 1;
  bool disableOnAnimEnd = false;
  bool m_LoopAnimation = false;
  float lightIntenseAnimTime = 0;

  void onUpdate() override;
  static void describe(engine::Describe<LightAnimation>& d);

 private:
  RefCheck check_;
};

// Hides its object a set time after it first appears.
class DeactiveSceneObject : public engine::Component {
 public:
  float Timer = 2;

  void onCreate() override;
  static void describe(engine::Describe<DeactiveSceneObject>& d);

 private:
  void hide() { object().setActive(false); }
};

// An effect that hides itself half a second after each showing.
class particleScript : public engine::Component {
 public:
  void onEnable() override;

 private:
  void hide() { object().setActive(false); }
};

}  // namespace game

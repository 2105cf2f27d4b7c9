// Blinking, pulsing, flickering and self-hiding decorations.
#include "game/ambient/Effects.h"

#include "platform/engine/Engine.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/ui/Image.h"

namespace game {

// ---- lightnigObj ---------------------------------------------------------------------------------

void lightnigObj::onCreate() {
  // The repeat lights the image at about 0.01 s and the single call at 0.1 s finds it lit and does
  // nothing. The chain then turns it off near 0.41 s and on again near 0.81 s, while the repeat
  // calls in once a second.
  invokeRepeating(&lightnigObj::EnableDisable, 0.01f, 1.0f);
  invoke(&lightnigObj::EnableDisable, 0.1f);
}

// Without an Image only the drawing is skipped; IsOnce and the timers carry on as usual.
void lightnigObj::showImage(bool on) {
  auto* image = get<engine::Image>();
  if (check_(*this, image, "Image")) image->setEnabled(on);
}

void lightnigObj::EnableDisable() {
  // A call that finds the image lit returns without scheduling anything, so its chain ends here.
  // This keeps the repeat from piling up more and more chains.
  if (IsOnce) return;
  showImage(true);
  IsOnce = true;
  invoke(&lightnigObj::DisbaleEnable, 0.4f);
}

void lightnigObj::DisbaleEnable() {
  IsOnce = false;
  showImage(false);
  invoke(&lightnigObj::EnableDisable, 0.4f);
}

void lightnigObj::describe(engine::Describe<lightnigObj>& d) {
  d.field("IsOnce", &lightnigObj::IsOnce)
      .op("EnableDisable", &lightnigObj::EnableDisable)
      .op("DisbaleEnable", &lightnigObj::DisbaleEnable);
}

// ---- ScaleTo -------------------------------------------------------------------------------------

// Both phases may run in one frame: a step down that reaches the floor is undone by a step up.
void ScaleTo::onUpdate() {
  engine::Transform& t = transform();
  if (isScalein) {
    engine::Vec3 s = t.localScale();
    // The z scale becomes 0 on the first step, so an object with depth would be flattened.
    t.setLocalScale({s.x - Speed, s.y - Speed, 0});
    // s still holds the scale from before the step, so s.y - Speed is the height just written.
    // With the defaults, a step from about 0.81 reaches 0.80 and the block below lifts it back to
    // 0.81 in the same frame.
    if (s.y - Speed <= ScaleDown) {
      isScalein = false;
      isScaleOut = true;
    }
  }
  if (isScaleOut) {
    engine::Vec3 s = t.localScale();
    t.setLocalScale({s.x + Speed, s.y + Speed, 0});
    // The upper limit is tested on x, the lower one on y. Shrinking starts in the next frame,
    // since the block above has already been passed.
    if (s.x + Speed >= ScaleUp) {
      isScaleOut = false;
      isScalein = true;
    }
  }
}

void ScaleTo::describe(engine::Describe<ScaleTo>& d) {
  d.field("isScalein", &ScaleTo::isScalein)
      .field("isScaleOut", &ScaleTo::isScaleOut)
      .field("ScaleUp", &ScaleTo::ScaleUp)
      .field("ScaleDown", &ScaleTo::ScaleDown)
      .field("Speed", &ScaleTo::Speed);
}

// ---- LightAnimation ------------------------------------------------------------------------------

void LightAnimation::onUpdate() {
  auto* light = get<engine::Light>();
  if (!check_(*this, light, "Light")) return;
  // A curve without keys has no end to run to; it animates nothing.
  if (!check_(*this, !lightIntenseCurve.keys.empty(), "lightIntenseCurve")) return;
  // The last key's time is taken as the length, so the keys must be in rising order of time.
  float end = lightIntenseCurve.keys.back().first;
  // The curve is read before the time advances, so play starts exactly at the stored time. With an
  // end of 0.5 and frames of 0.2 s it is read at 0, 0.2 and 0.4; the time is then 0.6 and the next
  // frame takes a branch below.
  if (lightIntenseAnimTime <= end) {
    light->intensity = lightIntenseCurve.evaluate(lightIntenseAnimTime);
    lightIntenseAnimTime += time().deltaTime;
  } else if (m_LoopAnimation) {
    // Between two rounds the light spends one frame at the default intensity. Looping is tested
    // first, so disableOnAnimEnd has no effect while it is on.
    light->intensity = m_DefaultIntensity;
    lightIntenseAnimTime = 0;
  } else if (disableOnAnimEnd) {
    // With neither flag set, no branch runs and the light keeps the last intensity read from the
    // curve.
    light->setEnabled(false);
  }
}

void LightAnimation::describe(engine::Describe<LightAnimation>& d) {
  d.field("lightIntenseCurve", &LightAnimation::lightIntenseCurve)
      .field("m_DefaultIntensity", &LightAnimation::m_DefaultIntensity)
      .field("disableOnAnimEnd", &LightAnimation::disableOnAnimEnd)
      .field("m_LoopAnimation", &LightAnimation::m_LoopAnimation)
      .field("lightIntenseAnimTime", &LightAnimation::lightIntenseAnimTime);
}

// ---- DeactiveSceneObject, particleScript ---------------------------------------------------------

void DeactiveSceneObject::onCreate() { invoke(&DeactiveSceneObject::hide, Timer); }

// Timer is read once, when onCreate schedules the hide; a later change does not move it.
void DeactiveSceneObject::describe(engine::Describe<DeactiveSceneObject>& d) {
  d.field("Timer", &DeactiveSceneObject::Timer);
}

void particleScript::onEnable() { invoke(&particleScript::hide, 0.5f); }

}  // namespace game

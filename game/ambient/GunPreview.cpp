// Drag-to-turn gun previews of the store screens.
#include "game/ambient/GunPreview.h"

#include "platform/engine/Engine.h"
#include "platform/touch/TouchControls.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {

float mouseX(const engine::Engine& engine) {
  const touch::TouchControls* controls = touch::controls(engine);
  // With no touch controls the axis reads 0, and a drag then turns nothing.
  return controls ? controls->axis("Mouse X") : 0.0f;
}

// About the world's vertical through the object's own position, which therefore stays put.
void turnAboutVertical(engine::Transform& t, float degrees) { t.rotate({0, degrees, 0}, true); }

}  // namespace

// ---- gunRotator ----------------------------------------------------------------------------------

void gunRotator::onCreate() {
  // Cleared so that onUpdate eases the gun to rest until the first Drag sets it.
  gunResetBool = false;
  touch::TouchControls& controls = touch::addTouchControls(engine());
  controls.setCursorLocked(false);
  controls.setCursorVisible(true);
}

void gunRotator::Drag() {
  gunResetBool = true;
  // The sign is flipped, so a positive axis value turns the gun by a negative angle: an axis of 2
  // at speed 5 gives -10 degrees. Frame time plays no part here, unlike in dragCode.
  turnAboutVertical(transform(), -(mouseX(engine()) * speed));
}

void gunRotator::onUpdate() {
  // Each frame covers the fraction smoothTime of the angle that is left. At 0.1, a gun 90 degrees
  // off goes to 81, then 72.9, and so on, in ever smaller steps.
  if (!gunResetBool)
    transform().setRotation(
        engine::Quat::slerp(transform().rotation(), engine::Quat::identity(), smoothTime));
}

void gunRotator::describe(engine::Describe<gunRotator>& d) {
  d.field("speed", &gunRotator::speed)
      .field("smoothTime", &gunRotator::smoothTime)
      .field("gunResetBool", &gunRotator::gunResetBool)
      .op("Drag", &gunRotator::Drag);
}

// ---- dragCode ------------------------------------------------------------------------------------

void dragCode::Drag() {
  if (!check_(*this, Panel, "Panel") || !check_(*this, gun, "gun")) return;
  Panel->setActive(true);
  engine::Transform& g = gun->transform;
  tween::moveTo(*gun, {.x = 0.0f, .y = 0.0f, .z = g.position().z, .time = 0.5f, .isLocal = true});
  g.setLocalScale({1.4f, 1.4f, 1.4f});
  // Scaled by the frame time: an axis of 10 at speed 50 in a 0.02 s frame turns the gun by -10
  // degrees.
  turnAboutVertical(g, -(mouseX(engine()) * speed * time().deltaTime));
}

void dragCode::EndDrag() {
  if (!check_(*this, Panel, "Panel") || !check_(*this, gun, "gun")) return;
  Panel->setActive(false);
  // The tweens must stop before the pose is set, or a move still running from Drag would pull the
  // gun off its stand again.
  tween::stopAll(engine());
  engine::Transform& g = gun->transform;
  // The stand's pose is written out here rather than remembered from before the drag, so a gun
  // placed elsewhere in the scene still ends up at these values.
  g.setEulerAngles({0, -90, 0});
  g.setPosition({0.15f, 0.09f, 1.09f});
  g.setLocalScale(engine::Vec3::one());
}

void dragCode::describe(engine::Describe<dragCode>& d) {
  d.field("speed", &dragCode::speed)
      .field("gun", &dragCode::gun)
      .required()
      .field("Panel", &dragCode::Panel)
      .required()
      .op("Drag", &dragCode::Drag)
      .op("EndDrag", &dragCode::EndDrag);
}

// ---- DragRelay -----------------------------------------------------------------------------------

void DragRelay::onDrag(const engine::PointerEvent& e) {
  touch::addTouchControls(engine()).addLook(e.delta);
  // Only a flag, so several drag events in one frame lead to a single run of the bindings.
  dragged_ = true;
}

// Set whether or not a drag came before, so a plain tap runs endDrag too.
void DragRelay::onPointerUp(const engine::PointerEvent&) { released_ = true; }

void DragRelay::onUpdate() {
  // Drag is handled before release. When both fall in one frame, dragCode first brings the gun
  // forward and then puts it back; the other order would leave it enlarged with its panel open.
  if (dragged_) {
    dragged_ = false;
    engine::runBindings(drag, *this);
  }
  if (released_) {
    // Cleared before the bindings run, so a release reported while they run is kept for the next
    // frame.
    released_ = false;
    engine::runBindings(endDrag, *this);
  }
}

void DragRelay::describe(engine::Describe<DragRelay>& d) {
  d.field("drag", &DragRelay::drag).field("endDrag", &DragRelay::endDrag);
}

}  // namespace game

// The look drag turning the player and the view.
#include "platform/kit/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/kit/AimState.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Smoothing.h"
#include "platform/kit/WeaponMount.h"

namespace kit {

using engine::Vec3;

static float signedAngle(float degrees) { return deltaAngle(0.0f, degrees); }

void MouseLook::onCreate() {
  if (!input) input = getInParent<InputState>();
  if (!playerBody)
    if (auto* controller = getInParent<PlayerController>()) playerBody = &controller->object();
  if (playerBody && playerBody.get() != &object())
    yaw = signedAngle(playerBody->transform.localEulerAngles().y);
  pitch = -signedAngle(transform().localEulerAngles().x);
}

// The turn is measured from where the crosshair really is (the weapon's aim, else the camera's
// look, a kick included), as a player drags until the crosshair sits on the target.
void MouseLook::lookToward(Vec3 worldPoint) {
  Vec3 from, f;
  if (auto* controller = getInParent<PlayerController>()) {
    AimLine line = controller->lookLine();
    from = line.origin;
    f = line.direction;
  } else {
    engine::Camera* cam = engine::Camera::main(engine());
    const engine::Transform& view = cam ? cam->transform() : transform();
    from = view.position();
    f = view.forward();
  }
  Vec3 d = worldPoint - from;
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return;
  auto yawOf = [](Vec3 v) { return std::atan2(v.x, v.z) * engine::kRad2Deg; };
  auto pitchOf = [](Vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * engine::kRad2Deg; };
  pendingYaw_ = deltaAngle(yawOf(f), yawOf(d));
  pendingPitch_ = pitchOf(d) - pitchOf(f);
}

void MouseLook::onStart() {
  // Percent; nothing below a tenth, so a damaged store can't freeze the view.
  auto scale = [&](const char* key) {
    return static_cast<float>(std::max(10, engine().settings().getInt(key, kDefaultSensitivity))) / 100.0f;
  };
  lookScale_ = scale(kLookSensitivityKey);
  scopeScale_ = scale(kScopeSensitivityKey);
}

// Limits that may cross ±180 (a view to the south) are measured from their middle.
float MouseLook::limitedYaw(float degrees) const {
  float span = maximumX - minimumX;
  if (!(span < 360)) return signedAngle(degrees);
  float middle = minimumX + span * 0.5f;
  float half = std::max(0.0f, span * 0.5f);
  return signedAngle(middle + std::clamp(deltaAngle(middle, degrees), -half, half));
}

void MouseLook::onUpdate() {
  auto* controller = getInParent<PlayerController>();
  if (controller && controller->dead) return;
  float dt = time().deltaTime;
  // The player's look or scope speed, and the weapon's slower look while aiming; in dead-zone aiming
  // the weapon turns first.
  bool scoped = controller && (controller->zoomed || controller->scopeRaised);
  float speed = scoped ? scopeScale_ : lookScale_;
  float scale = controller && controller->aimState ? controller->aimState->lookScale : 1.0f;
  float turnX = (input ? input->lookX * speed : 0.0f) * sensitivityX * scale;
  float turnY = (input ? input->lookY * speed : 0.0f) * sensitivityY * scale;
  if (controller && controller->weaponMount) {
    engine::Vec2 rest = controller->weaponMount->turnInDeadZone(dzAiming, turnX, turnY);
    turnX = rest.x;
    turnY = rest.y;
  }
  float take = std::min(1.0f, recoilSpeed * dt);
  float climbX = recoilX * take, climbY = recoilY * take;
  recoilX -= climbX;
  recoilY -= climbY;
  yaw = limitedYaw(yaw + turnX + pendingYaw_ + climbX);
  pitch = std::clamp(pitch + turnY + pendingPitch_ + climbY, minimumY, maximumY);
  pendingYaw_ = pendingPitch_ = 0;
  if (playerBody && playerBody.get() != &object()) {
    playerBody->transform.setLocalEulerAngles({0, yaw, 0});
    transform().setLocalEulerAngles({-pitch, 0, 0});
  } else {
    transform().setLocalEulerAngles({-pitch, yaw, 0});
  }
}

void MouseLook::describe(engine::Describe<MouseLook>& d) {
  d.field("sensitivityX", &MouseLook::sensitivityX)
      .field("sensitivityY", &MouseLook::sensitivityY)
      .field("minimumY", &MouseLook::minimumY)
      .field("maximumY", &MouseLook::maximumY)
      .field("minimumX", &MouseLook::minimumX)
      .field("maximumX", &MouseLook::maximumX)
      .field("yaw", &MouseLook::yaw)
      .field("pitch", &MouseLook::pitch)
      .field("recoilX", &MouseLook::recoilX)
      .field("recoilY", &MouseLook::recoilY)
      .field("recoilSpeed", &MouseLook::recoilSpeed)
      .field("dzAiming", &MouseLook::dzAiming)
      .field("playerBody", &MouseLook::playerBody)
      .field("input", &MouseLook::input);
}

}  // namespace kit

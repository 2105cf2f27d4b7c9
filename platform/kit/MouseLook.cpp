// The look drag turning the player and the view.
#include "platform/kit/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/kit/InputState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Smoothing.h"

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

// The turn is measured from where the camera really looks (a weapon's kick included), as a player
// drags until the crosshair sits on the target.
void MouseLook::lookToward(Vec3 worldPoint) {
  engine::Camera* cam = engine::Camera::main(engine());
  const engine::Transform& view = cam ? cam->transform() : transform();
  Vec3 d = worldPoint - view.position();
  Vec3 f = view.forward();
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return;
  auto yawOf = [](Vec3 v) { return std::atan2(v.x, v.z) * engine::kRad2Deg; };
  auto pitchOf = [](Vec3 v) { return std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z)) * engine::kRad2Deg; };
  pendingYaw_ = deltaAngle(yawOf(f), yawOf(d));
  pendingPitch_ = pitchOf(d) - pitchOf(f);
}

void MouseLook::onUpdate() {
  auto* controller = getInParent<PlayerController>();
  if (controller && controller->dead) return;
  float dt = time().deltaTime;
  float lookX = input ? input->lookX : 0.0f, lookY = input ? input->lookY : 0.0f;
  float take = std::min(1.0f, recoilSpeed * dt);
  float climbX = recoilX * take, climbY = recoilY * take;
  recoilX -= climbX;
  recoilY -= climbY;
  yaw = signedAngle(yaw + lookX * sensitivityX + pendingYaw_ + climbX);
  pitch = std::clamp(pitch + lookY * sensitivityY + pendingPitch_ + climbY, minimumY, maximumY);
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

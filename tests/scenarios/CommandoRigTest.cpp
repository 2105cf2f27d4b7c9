// The player's rig on a commando map. Aiming down the sights: a tap of the on-screen AIM button
// brings the gun to the eye and narrows the view to the gun's zoom, the next tap lowers it; the
// mouse's right button (the scope control) aims while it is held. The third-person view: the
// soldiers' rigged body with the carried weapon in its hands, shown only in that view, holding the gun at the
// ready, firing and reloading with the weapon and letting its muzzle effects play at the gun.
#include <gtest/gtest.h>

#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/AimState.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/ThirdPersonCharacter.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/touch/TouchButton.h"
#include "scenarios/ScenarioHarness.h"

namespace {

using engine::Vec3;

struct Aiming {
  float fieldOfView;
  Vec3 weaponAt;  // the weapon's place under the pivot
  float lookScale;
};

class CommandoRig : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\nload Smokefactory\n"
                       "wait 2.5\n"),
              0)
        << game.errors();
    engine::Engine& e = game.engine();
    for (engine::SceneObject* o : e.allObjects())
      if (o->name == "Touch Aim") aimButton = o->get<touch::TouchButton>();
    controller = e.findFirst<kit::PlayerController>();
    ASSERT_NE(aimButton, nullptr);
    ASSERT_NE(controller, nullptr);
    weapon = dynamic_cast<game::WeaponBehavior*>(controller->inventory->currentCarried());
    ASSERT_NE(weapon, nullptr);
  }

  // Half a second on: the view and the gun settle where the aim puts them.
  Aiming settle() {
    game.frames(30);
    return {engine::Camera::main(game.engine())->fieldOfView,
            controller->inventory->currentWeapon()->transform.localPosition(), controller->aimState->lookScale};
  }

  void tapAim() {
    aimButton->touchDown();
    game.frames(1);
    aimButton->touchUp();
  }

  void expectRaised(const Aiming& a) {
    EXPECT_TRUE(controller->zoomed);
    EXPECT_NEAR(a.fieldOfView, weapon->zoomFOV, 0.5f);
    EXPECT_LT((a.weaponAt - weapon->handling().aimPosition).length(), 0.01f);
    EXPECT_FLOAT_EQ(a.lookScale, weapon->zoomSensitivity);
  }

  void expectLowered(const Aiming& a, float baseFieldOfView) {
    EXPECT_FALSE(controller->zoomed);
    EXPECT_NEAR(a.fieldOfView, baseFieldOfView, 0.5f);
    EXPECT_LT((a.weaponAt - weapon->handling().hipPosition).length(), 0.01f);
    EXPECT_FLOAT_EQ(a.lookScale, 1.0f);
  }

  scenario::ScenarioHarness game;
  touch::TouchButton* aimButton = nullptr;
  kit::PlayerController* controller = nullptr;
  game::WeaponBehavior* weapon = nullptr;
};

TEST_F(CommandoRig, ATapRaisesTheGunToTheEyeAndTheNextLowersIt) {
  const Aiming atHip = settle();
  ASSERT_GT(atHip.fieldOfView, weapon->zoomFOV + 5);
  tapAim();
  expectRaised(settle());
  tapAim();
  expectLowered(settle(), atHip.fieldOfView);
}

TEST_F(CommandoRig, TheScopeControlAimsWhileHeld) {
  const Aiming atHip = settle();
  auto& controls = touch::addTouchControls(game.engine());
  controls.setHeld(touch::Control::Scope, true);
  expectRaised(settle());
  controls.setHeld(touch::Control::Scope, false);
  expectLowered(settle(), atHip.fieldOfView);
}

TEST_F(CommandoRig, TheThirdPersonBodyIsTheRiggedSoldierWithTheGunActingWithTheWeapon) {
  auto* body = game.engine().findFirst<kit::ThirdPersonCharacter>();
  ASSERT_TRUE(body && body->model && body->gun && body->animator);
  EXPECT_FALSE(body->model->activeInHierarchy());      // first person: no body in the way
  EXPECT_NE(body->model->findChild("Hips"), nullptr);  // the joints the skinned mesh follows

  ASSERT_EQ(game.run("press view\nwait 0.5\n"), 0) << game.errors();
  EXPECT_TRUE(body->model->activeInHierarchy());
  EXPECT_TRUE(body->gun->activeInHierarchy());
  EXPECT_TRUE(weapon->muzzActive);
  EXPECT_TRUE(body->animator->getBool("aim"));  // the gun at the ready
  EXPECT_EQ(body->gun->name, controller->inventory->currentWeapon()->name);  // the weapon carried

  int bullets = weapon->bulletsLeft;
  ASSERT_EQ(game.run("hold fire 0.1\nwait 0.3\n"), 0) << game.errors();
  EXPECT_LT(weapon->bulletsLeft, bullets);
  EXPECT_GE(body->animator->triggerCount("Fire"), 1);
  ASSERT_EQ(game.run("press reload\nwait 0.5\n"), 0) << game.errors();
  EXPECT_EQ(body->animator->triggerCount("Reload"), 1);

  ASSERT_EQ(game.run("wait 2\npress weaponswitch\nwait 1\n"), 0) << game.errors();
  engine::SceneObject* next = controller->inventory->currentWeapon();
  ASSERT_NE(next, &weapon->object());
  EXPECT_EQ(body->gun->name, next->name);  // the hands take up the next weapon
  EXPECT_TRUE(body->gun->activeInHierarchy());
}

}  // namespace

TEST_F(CommandoRig, NothingOfTheFirstPersonViewCastsAShadowOnTheWorld) {
  // The guns, the arms and the sights sit a hand's breadth from the eye: a shadow of them would lie
  // over the street in front of the player, metres long.
  std::vector<engine::MeshRenderer*> parts;
  game.engine().find("Camera Holder")->getAllInChildren<engine::MeshRenderer>(parts, true);
  ASSERT_GT(parts.size(), 20u);
  for (const engine::MeshRenderer* part : parts) EXPECT_FALSE(part->castShadows) << part->object().name;
}

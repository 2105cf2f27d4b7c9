// A first-person player rig built in code for the weapon tests: the player with its walker, aim,
// input and look, the camera, the weapon holder with its three audio sources, the weapon pivot
// and slots, impact effects, an object pool and the ammunition displays; physics, audio with
// short test clips, and the touch controls.
#pragma once

#include <functional>
#include <string>

#include "game/Registration.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "platform/kit/AimState.h"
#include "platform/kit/AmmoDisplay.h"
#include "platform/kit/BodyPartDamage.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/ImpactEffects.h"
#include "platform/kit/InputState.h"
#include "platform/kit/MouseLook.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/ObjectPool.h"
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/Smoothing.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponMount.h"
#include "platform/touch/TouchControls.h"
#include "support/Harness.h"

namespace weapon_test {

using engine::SceneObject;
using engine::Vec3;
using game::WeaponBehavior;
using touch::Control;

// Layers the weapon cares about, and a bullet mask that sees them all.
constexpr int kCharacters = 13, kBreakables = 1, kWater = 18, kPlayerLayer = 8;
constexpr engine::LayerMask kBullets{(1u << 0) | (1u << kBreakables) | (1u << kCharacters) | (1u << kWater)};

inline engine::AudioLibrary testSounds() {
  engine::AudioLibrary library;
  for (const char* name : {"shot", "melee", "reload", "reload_last", "click", "ready", "pull", "block"}) {
    engine::AudioClip clip;
    clip.name = name;
    clip.samples.assign(2205, 0.1f);  // a tenth of a second
    library.add(clip);
  }
  return library;
}

class WeaponRig {
 public:
  harness::Harness h;
  engine::Engine& e = h.engine();
  engine::PhysicsWorld* physics = nullptr;
  engine::AudioSystem* audio = nullptr;
  touch::TouchControls* touch = nullptr;
  SceneObject *player = nullptr, *cameraHolder = nullptr, *cam = nullptr, *holder = nullptr, *pivot = nullptr;
  kit::PlayerController* controller = nullptr;
  kit::InputState* input = nullptr;
  kit::PlayerWalker* walker = nullptr;
  kit::AimState* aim = nullptr;
  kit::MouseLook* look = nullptr;
  kit::PlayerCamera* camera = nullptr;
  kit::WeaponInventory* inventory = nullptr;
  kit::ImpactEffects* effects = nullptr;
  kit::ObjectPool* pool = nullptr;
  kit::AmmoDisplay *display = nullptr, *shadow = nullptr;
  engine::Animator* cameraAnimator = nullptr;

  explicit WeaponRig(float frameTime = 1.0f / 60.0f) : h(frameTime) {
    game::registerAll(e.registry());
    physics = &engine::addPhysics(e);
    audio = &engine::addAudio(e, testSounds());
    touch = &touch::addTouchControls(e);

    auto& fx = e.createObject("Impact Effects");
    effects = &fx.add<kit::ImpactEffects>();
    for (auto* slot : {&effects->bloodEffect, &effects->sparkEffect, &effects->waterEffect})
      *slot = &emitter("Effect");
    pool = &e.createObject("Object Pool").add<kit::ObjectPool>();
    pool->registrations.resize(4);
    auto& hud = e.createObject("Hud");
    display = &e.createObject("Ammo", &hud).add<kit::AmmoDisplay>();
    shadow = &e.createObject("Ammo Shadow", &hud).add<kit::AmmoDisplay>();

    player = &e.createObject("FPS Player");
    player->tag = "Player";
    player->layer = kPlayerLayer;
    input = &player->add<kit::InputState>();
    controller = &player->add<kit::PlayerController>();
    controller->ammoDisplayObj = &display->object();
    controller->ammoDisplayShadowObj = &shadow->object();
    auto& body = player->add<engine::CapsuleCollider>();
    body.radius = 0.4f;
    body.height = 1.8f;
    body.center = {0, 0.9f, 0};
    walker = &player->add<kit::PlayerWalker>();
    walker->useGravity = false;
    player->add<kit::ViewAnimOffsets>();
    aim = &player->add<kit::AimState>();

    cameraHolder = &e.createObject("Camera Holder", player);
    cameraHolder->transform.setLocalPosition({0, 1.6f, 0});
    walker->cameraHolder = cameraHolder;
    look = &cameraHolder->add<kit::MouseLook>();
    cam = &e.createObject("Main Camera", cameraHolder);
    cam->tag = "MainCamera";
    cam->add<engine::Camera>();
    cameraAnimator = &cam->add<engine::Animator>();
    holder = &e.createObject("FPS Weapons", cam);
    for (int i = 0; i < 3; ++i) holder->add<engine::AudioSource>();
    pivot = &e.createObject("Weapon Pivot V Bob", holder);
    pivot->add<kit::WeaponMount>();
    inventory = &holder->add<kit::WeaponInventory>();
    inventory->weaponHolder = pivot;
    inventory->switchTime = 0.1f;
    camera = &cam->add<kit::PlayerCamera>();
    controller->resolveParts();
  }

  // A particle system that emits only when told to.
  engine::ParticleSystem& emitter(const std::string& name) {
    SceneObject& o = e.createObject(name);
    o.setActive(false);
    auto& p = o.add<engine::ParticleSystem>();
    p.playOnAwake = false;
    o.setActive(true);
    return p;
  }

  // A weapon in `slot` (empty slots below it are filled with bare objects), hidden until selected.
  WeaponBehavior& addWeapon(int slot, const std::function<void(WeaponBehavior&)>& configure = {}) {
    while (static_cast<int>(pivot->transform.childCount()) < slot) {
      SceneObject& filler = e.createObject("Empty slot", pivot);
      filler.setActive(false);
    }
    SceneObject& o = e.createObject("Weapon " + std::to_string(slot), pivot);
    o.setActive(false);
    // The weapon's idle pose loops, so its current animation is soon past any share of its length.
    o.add<engine::Animator>().states = {{"Idle", 0.5f, true}};
    SceneObject& mesh = e.createObject("Mesh", &o);
    mesh.add<engine::Animator>();
    mesh.add<engine::ShapeRenderer>();
    SceneObject& flash = e.createObject("Muzzle Flash", &mesh);
    flash.transform.setLocalPosition({0, 0, 0.6f});
    flash.add<engine::ShapeRenderer>();
    SceneObject& light = e.createObject("Muzzle Light", &mesh);
    light.add<engine::Light>();
    auto& w = o.add<WeaponBehavior>();
    w.weaponNumber = slot;
    w.haveWeapon = true;
    w.weaponMesh = &mesh;
    w.muzzleFlash = &flash;
    w.muzzleLightObj = &light;
    w.bulletMask = kBullets;
    w.fireSnd.name = "shot";
    w.meleeSnd.name = "melee";
    w.reloadSnd.name = "reload";
    w.reloadLastSnd.name = "reload_last";
    w.noammoSnd.name = "click";
    w.readySnd.name = "ready";
    w.pullSnd.name = "pull";
    w.spawnShell = false;
    if (configure) configure(w);
    return w;
  }

  // A loaded rifle in slot 15, selected and past the level's first two seconds.
  WeaponBehavior& rifle(const std::function<void(WeaponBehavior&)>& more = {}) {
    addWeapon(15, [&](WeaponBehavior& w) {
      w.bulletsLeft = 30;
      w.ammo = 300;
      if (more) more(w);
    });
    return equipSettled(15);
  }

  // Selects the weapon through the inventory and waits out the switch.
  WeaponBehavior& equip(int slot) {
    inventory->selectWeapon(slot);
    h.advance(inventory->switchTime + 0.02);
    return *inventory->weapon(slot)->get<WeaponBehavior>();
  }
  // The weapon set up in the first second of the level, then everything past the 2 s of start.
  WeaponBehavior& equipSettled(int slot) {
    WeaponBehavior& w = equip(slot);
    h.advance(2.1);
    return w;
  }

  void hold(Control c, bool on) { touch->setHeld(c, on); }
  void press(Control c) { touch->press(c); }
  void frames(int n) { h.frames(n); }
  void advance(double s) { h.advance(s); }

  // A box on a layer with a tag, `distance` ahead of the view along +z.
  SceneObject& box(const std::string& name, float distance, int layer, const std::string& tag = "Untagged",
                   Vec3 size = {2, 2, 0.2f}) {
    SceneObject& o = e.createObject(name);
    o.layer = layer;
    o.tag = tag;
    o.transform.setPosition({0, 1.6f, distance});
    o.add<engine::BoxCollider>().size = size;
    return o;
  }
  // An enemy standing `distance` ahead: a passive brain, its health, and a body part on the
  // characters' layer (tagged "Flesh", forwarding through a hit box).
  kit::NpcHealth& enemy(const std::string& name, float distance, float hitPoints = 500) {
    SceneObject& o = e.createObject(name);
    o.transform.setPosition({0, 0, distance});
    auto& brain = o.add<kit::NpcBrain>();
    brain.sightRange = brain.listenRange = 0;
    auto& health = o.add<kit::NpcHealth>();
    health.hitPoints = health.maxHitPoints = hitPoints;
    SceneObject& part = e.createObject("Body", &o);
    part.layer = kCharacters;
    part.tag = "Flesh";
    part.transform.setLocalPosition({0, 1.6f, 0});
    part.add<engine::BoxCollider>().size = {3, 3, 0.4f};
    part.add<kit::HitBox>();
    part.add<kit::BodyPartDamage>();
    return health;
  }
  // A template in the pool at `index`, with a body and a small collider.
  SceneObject& poolTemplate(int index, const std::string& name) {
    SceneObject& t = e.scene().createTemplate(name);
    t.layer = 2;
    t.add<engine::SphereCollider>().radius = 0.05f;
    t.add<engine::Rigidbody>().useGravity = false;
    pool->registrations[static_cast<std::size_t>(index)].object = &t;
    return t;
  }

  // Shots and sounds of a source, as the audio system recorded them.
  int playsOf(const std::string& clip) const {
    int n = 0;
    for (const auto& p : audio->plays())
      if (p.clip == clip) ++n;
    return n;
  }
};

}  // namespace weapon_test

// A commando fight for the benchmarks: armed enemies hunting and shooting the player, who may hold
// fire on an 8-pellet shotgun, over ground and cover; the game's whole update without drawing.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>

#include "game/Registration.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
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
#include "platform/kit/PlayerCamera.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PlayerWalker.h"
#include "platform/kit/ViewAnimOffsets.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/kit/WeaponMount.h"
#include "platform/touch/TouchControls.h"

namespace bench {

using engine::SceneObject;
using engine::Vec3;

// Builds a whole fight in code, with no scene file, and steps it at a fixed 60 frames a second.
// The constructor sets up the engine's services, then the ground, cover, player and soldiers, and
// runs a warm-up before it sets the trigger. After that a benchmark calls frame() as often as it
// likes, and may add crates first. The engine owns the objects; the struct keeps only a pointer to
// the shotgun, for its ammunition.
constexpr float kFrame = 1.0f / 60;
// Both the shotgun's weaponNumber and its place among the pivot's children, counted from 0.
constexpr int kShotgunSlot = 20;

struct Fight {
  engine::Engine engine;
  game::WeaponBehavior* shotgun = nullptr;

  // The position is local, so with a parent it is an offset from that parent.
  SceneObject& make(const std::string& name, SceneObject* parent = nullptr, Vec3 at = {}, int layer = 0) {
    SceneObject& o = engine.createObject(name, parent);
    o.layer = layer;
    o.transform.setLocalPosition(at);
    return o;
  }
  // The size goes to the collider and the object's scale stays as it is. The ground, 1 high at y
  // -0.5, has its top at y 0.
  void solid(const std::string& name, Vec3 at, Vec3 size, SceneObject* parent = nullptr, int layer = 0) {
    make(name, parent, at, layer).add<engine::BoxCollider>().size = size;
  }

  // A soldier on the ring that sees, hunts and shoots; hard to kill, so the fight goes on.
  void soldier(int i, int count) {
    // Spreads the soldiers over 0.4 of a circle, starting at -0.6 radians. With 10 of them the
    // step is about 0.25, so they run from -0.6 to about 1.66.
    float a = static_cast<float>(i) * 2 * engine::kPi / static_cast<float>(count) * 0.4f - 0.6f;
    SceneObject& s = make("Enemy", nullptr, {18 * std::sin(a), 0, 18 * std::cos(a)});
    // The angle points outward from the centre, so half a turn more faces the soldier to the
    // player at the origin.
    s.transform.setEulerAngles({0, 180 + a * engine::kRad2Deg, 0});
    auto& agent = s.add<engine::NavAgent>();
    agent.speed = 3;
    auto& brain = s.add<kit::NpcBrain>();
    brain.agent = &agent;
    brain.sightMask.bits |= 1u << 13;
    auto& health = s.add<kit::NpcHealth>();
    health.hitPoints = health.maxHitPoints = 1e9f;
    s.add<engine::Animator>();
    // Part name, height of its centre, box size and damage multiplier. The body spans y 0.35 to
    // 1.65 and the head 1.57 to 1.87, so they overlap a little and leave no gap at the neck.
    for (auto [part, y, size, multiplier] : {std::tuple{"Body", 1.0f, Vec3{0.6f, 1.3f, 0.4f}, 1.0f},
                                             std::tuple{"Head", 1.72f, Vec3{0.3f, 0.3f, 0.3f}, 10.0f}}) {
      // Layer 13 is in both the shotgun's bulletMask and the soldiers' sightMask; moving the parts
      // to another layer means changing those masks too.
      SceneObject& p = make(part, &s, {0, y, 0}, 13);
      p.tag = "Flesh";
      p.add<engine::BoxCollider>().size = size;
      p.add<kit::HitBox>().damageMultiplier = multiplier;
      p.add<kit::BodyPartDamage>();
    }
  }

  void player() {
    auto& fx = make("Impact Effects").add<kit::ImpactEffects>();
    for (auto* slot : {&fx.bloodEffect, &fx.sparkEffect, &fx.waterEffect}) {
      SceneObject& o = make("Effect");
      // Kept inactive while the particle system is added, so playOnAwake is already false when the
      // object comes on.
      o.setActive(false);
      auto& p = o.add<engine::ParticleSystem>();
      p.playOnAwake = false;
      o.setActive(true);
      *slot = &p;
    }
    SceneObject& hud = make("Hud");
    SceneObject& ammo = make("Ammo", &hud);
    ammo.add<kit::AmmoDisplay>();
    SceneObject& shadow = make("Ammo Shadow", &hud);
    shadow.add<kit::AmmoDisplay>();

    SceneObject& body = make("FPS Player", nullptr, {}, 8);
    body.tag = "Player";
    body.add<kit::InputState>();
    auto& pc = body.add<kit::PlayerController>();
    pc.hitPoints = pc.maxHitPoints = 1e9f;
    pc.ammoDisplayObj = &ammo;
    pc.ammoDisplayShadowObj = &shadow;
    auto& capsule = body.add<engine::CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Half the height, which puts the capsule's foot at the body's origin, on the ground.
    capsule.center = {0, 0.9f, 0};
    auto& walker = body.add<kit::PlayerWalker>();
    body.add<kit::ViewAnimOffsets>();
    body.add<kit::AimState>();
    // Eye height. The camera, the weapons and the pivot hang below this holder, so they all follow
    // its turning.
    SceneObject& holder = make("Camera Holder", &body, {0, 1.6f, 0});
    walker.cameraHolder = &holder;
    holder.add<kit::MouseLook>();
    SceneObject& cam = make("Main Camera", &holder);
    cam.tag = "MainCamera";
    cam.add<engine::Camera>();
    cam.add<engine::Animator>();
    SceneObject& weapons = make("FPS Weapons", &cam);
    for (int i = 0; i < 3; ++i) weapons.add<engine::AudioSource>();
    SceneObject& pivot = make("Weapon Pivot V Bob", &weapons);
    pivot.add<kit::WeaponMount>();
    for (int slot = 0; slot <= kShotgunSlot; ++slot) {
      SceneObject& w = make(slot == kShotgunSlot ? "Shotgun" : "Slot", &pivot);
      w.setActive(false);
      if (slot != kShotgunSlot) continue;
      w.add<engine::Animator>().states = {{"Idle", 0.5f, true}};
      SceneObject& mesh = make("Mesh", &w, {0.2f, -0.2f, 0.45f});
      mesh.add<engine::Animator>();
      mesh.add<engine::ShapeRenderer>();
      SceneObject& flash = make("Muzzle Flash", &mesh, {0, 0, 0.4f});
      flash.add<engine::ShapeRenderer>();
      auto& g = w.add<game::WeaponBehavior>();
      g.weaponNumber = slot;
      g.haveWeapon = true;
      g.weaponMesh = &mesh;
      g.muzzleFlash = &flash;
      // Bits 0, 1, 13 and 18: the ground, cover and crates on layer 0 and the soldiers' parts on
      // 13 can be hit, while the player's own layer 8 is left out.
      g.bulletMask.bits = 0x42003;
      g.projectileCount = 8;
      g.shotSpread = 0.06f;
      g.bulletsPerClip = 8;
      g.bulletsToReload = 1;
      g.bulletsLeft = 8;
      g.ammo = 999;
      g.fireRate = 0.8f;
      g.fireSnd.name = "shot_shotgun";
      shotgun = &g;
    }
    auto& inventory = weapons.add<kit::WeaponInventory>();
    inventory.weaponHolder = &pivot;
    cam.add<kit::PlayerCamera>();
    // Comes after the camera, weapons and inventory are in place, and before a weapon is selected.
    pc.resolveParts();
    inventory.selectWeapon(kShotgunSlot);
  }

  // The scene comes first because the objects are created in it. The fire control is set only
  // after the 180 warm-up frames, 3 seconds, so the clip is still full when measuring starts.
  Fight(int soldiers, bool firing) : engine(engine::EngineOptions{}) {
    engine.newScene("Bench");
    game::registerAll(engine.registry());
    engine::addPhysics(engine);
    engine::addAudio(engine, std::filesystem::path(GAME_SOURCE_DIR) / "content");
    touch::TouchControls& touch = touch::addTouchControls(engine);
    solid("Ground", {0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < 8; ++i) solid("Cover", {-20.0f + 6 * static_cast<float>(i), 1, 30}, {2, 2, 1});
    player();
    for (int i = 0; i < soldiers; ++i) soldier(i, soldiers);
    // Past the level's start, the shotgun up, the soldiers turned on the player.
    for (int i = 0; i < 180; ++i) engine.step(kFrame);
    touch.setHeld(touch::Control::Fire, firing);
  }

  // Static crates on a grid beyond the fight, resting: the world any map of props makes.
  void crates(int count) {
    // The 1 added makes up for the cut fraction, so the grid always has room: 20,000 crates give
    // 141 + 1 = 142 a row and 141 rows, 4 apart.
    int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
    for (int i = 0; i < count; ++i)
      solid("Crate", {4.0f * static_cast<float>(i % side - side / 2), 0.5f, 40 + 4.0f * static_cast<float>(i / side)},
            {1, 1, 1});
  }

  // Rounds used over all calls of frame(); the warm-up isn't counted.
  long shots = 0;
  void frame() {
    // Refills at 1 round, before the clip is empty. It must come before the count is read, or the
    // jump from 1 to 8 would be taken off shots.
    if (shotgun->bulletsLeft < 2) shotgun->bulletsLeft = 8;  // a fight that never runs dry
    int before = shotgun->bulletsLeft;
    engine.step(kFrame);
    shots += before - shotgun->bulletsLeft;
  }
};

}  // namespace bench

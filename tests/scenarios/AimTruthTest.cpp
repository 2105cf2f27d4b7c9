// What the player aims at is what the shot hits, on both shipped maps: the crosshair shows where
// the gun points, the first shot of a string lands on the part of the body under it, a head shot
// counts as one, and the enemy it kills falls and lies there with its hit boxes off.
#include <gtest/gtest.h>

#include <vector>

#include "game/core/GameManager.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/NpcHealth.h"
#include "scenarios/ScenarioHarness.h"

namespace {

// Notes the part each hit box hit is on, then lets the game's own report run.
struct HitLog {
  std::vector<std::string> parts;
  void install() {
    auto game = kit::HitBox::hitReport;
    kit::HitBox::hitReport = [this, game](kit::HitBox& box) {
      parts.push_back(box.object().name);
      if (game) game(box);
    };
  }
};

// The enemies of the level's group whose chest and head the camera sees with nothing in between.
std::vector<std::string> inSight(engine::Engine& e, const std::string& group) {
  auto* physics = e.service<engine::PhysicsWorld>();
  engine::Vec3 eye = engine::Camera::main(e)->transform().position();
  auto seen = [&](engine::SceneObject& part) {
    auto* box = part.get<engine::BoxCollider>();
    engine::Vec3 at = part.transform.transformPoint(box->center);
    auto hit = physics->linecast(eye, at, engine::LayerMask{(1u << 0) | (1u << 1) | (1u << 13)});
    return hit && &hit->collider->object() == &part;
  };
  std::vector<std::string> found;
  for (engine::SceneObject* enemy : e.find(group)->transform.children())
    if (seen(*enemy->findChild("Chest")) && seen(*enemy->findChild("Head"))) found.push_back(enemy->name);
  return found;
}

TEST(AimTruth, TheFirstShotLandsOnTheChestOrHeadUnderTheCrosshair) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    SCOPED_TRACE(map);
    scenario::ScenarioHarness game;
    std::string group = "Level0";
    ASSERT_EQ(
        game.run(std::string("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\nload ") +
                 map + "\nwait 2.5\n"),
        0)
        << game.errors();
    std::vector<std::string> targets = inSight(game.engine(), group);
    ASSERT_GE(targets.size(), 2u) << "two enemies in plain sight of the spawn point";
    // The gun points a little right of and above the view, as a swaying gun does: the crosshair
    // goes where it points.
    auto* gun = game.engine().find("Weapon Pivot V Bob")->child(15)->get<game::WeaponBehavior>();
    gun->gunAnglesTarget = {-2, 3, 0};
    ASSERT_EQ(game.run("wait 1\n"), 0) << game.errors();
    engine::Vec2 crosshair = game.engine().find("Crosshair")->get<engine::RectTransform>()->anchoredPosition;
    EXPECT_GT(crosshair.x, 20);
    EXPECT_GT(crosshair.y, 12);
    HitLog hits;
    hits.install();

    ASSERT_EQ(game.run("aim \"" + group + "/" + targets[0] + "/Chest\"\nhold fire 0.05\n"), 0)
        << game.errors();
    EXPECT_EQ(hits.parts, std::vector<std::string>{"Chest"});
    EXPECT_EQ(game::GameManager::Instance().HeadShotCount, 0);

    hits.parts.clear();
    ASSERT_EQ(game.run("wait 1\naim \"" + group + "/" + targets[1] + "/Head\"\nhold fire 0.05\n"), 0)
        << game.errors();
    EXPECT_EQ(hits.parts, std::vector<std::string>{"Head"});
    EXPECT_EQ(game::GameManager::Instance().HeadShotCount, 1);
    EXPECT_EQ(game.run("expect shown GameController GameController.HeadshotImage\nexpect int HeadShots 1\n"),
              0)
        << game.errors();

    // The head shot killed it: it falls flat and nothing of it can be hit any more.
    engine::SceneObject* enemy = game.engine().find(group)->findChild(targets[1]);
    EXPECT_TRUE(enemy->get<kit::NpcHealth>()->dead);
    ASSERT_EQ(game.run("wait 1\n"), 0) << game.errors();
    EXPECT_LT(enemy->findChild("Head")->transform.position().y - enemy->transform.position().y, 0.5f);
    std::vector<engine::Collider*> colliders;
    enemy->getAllInChildren(colliders);
    for (engine::Collider* c : colliders) EXPECT_FALSE(c->enabled()) << c->object().name;
  }
}

}  // namespace

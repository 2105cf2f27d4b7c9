// The commando fight on the shipped maps and templates: an enemy far off answers fire, one under fire
// hides behind cover, a player who stays behind one thing is flanked, a player who never plays
// loses, and the companion stands on the ground once shown.
#include <gtest/gtest.h>

#include <cmath>

#include "game/commando/GameController.h"
#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "scenarios/ScenarioHarness.h"

using engine::Vec3;

namespace {

constexpr float kChest = 1.2f;
const engine::LayerMask kWorld{0x3};

struct Fight {
  scenario::ScenarioHarness game;
  engine::Engine& e = game.engine();
  kit::PlayerController* player = nullptr;

  // The level running, the companion kept away so that only the test wakes its enemies.
  explicit Fight(const std::string& map, int level, bool companion = false) {
    std::string run = "set ShowcutScene 1\nset Level " + std::to_string(level) + "\nset Mode " +
                      (map == "Smokefactory" ? "1" : "2") + "\nload " + map + "\nwait frames 1\n";
    EXPECT_EQ(game.run(run), 0) << game.errors();
    if (!companion) e.find("GameController")->get<game::GameController>()->CompanionAi = {};
    player = e.findFirst<kit::PlayerController>();
  }

  std::vector<kit::NpcBrain*> enemies(int level) {
    std::vector<kit::NpcBrain*> out;
    for (engine::SceneObject* o : e.find("Level" + std::to_string(level))->transform.children())
      if (auto* b = o->get<kit::NpcBrain>(); b && !b->holdsPost && !b->rushes) out.push_back(b);
    return out;
  }

  bool clear(Vec3 from, Vec3 to) { return !e.service<engine::PhysicsWorld>()->linecast(from, to, kWorld); }

  // A walkable place `range` from the enemy with an open line between its eyes and a chest there.
  std::optional<Vec3> openAt(const kit::NpcBrain& enemy, float range) {
    const engine::NavMesh* mesh = e.service<engine::Navigation>()->mesh();
    Vec3 at = enemy.transform().position();
    for (int k = 0; k < 72; ++k) {
      float a = static_cast<float>(k) * 5 * engine::kDeg2Rad;
      auto p = mesh->nearestPoint(at + Vec3{std::sin(a), 0, -std::cos(a)} * range, 1);
      if (p && std::abs(engine::distance(*p, at) - range) < 1 &&
          clear(at + Vec3::up() * enemy.eyeHeight, *p + Vec3::up() * kChest))
        return p;
    }
    return std::nullopt;
  }

  void putPlayer(Vec3 feet) { player->transform().setPosition(feet + Vec3::up() * 0.05f); }
  Vec3 playerChest() const { return player->transform().position() + Vec3::up() * kChest; }

  // The player's shot strikes the enemy, as the weapon delivers it.
  void shoot(kit::NpcBrain& enemy, float damage = 1) {
    Vec3 eye = player->transform().position() + Vec3::up() * 1.6f;
    enemy.get<kit::NpcHealth>()->applyDamage(damage, enemy.transform().position() - eye, eye, &player->object(), true,
                                             false);
  }
};

}  // namespace

TEST(CommandoFight, AnEnemyFortyMetresOffAnswersFire) {
  Fight f("Smokefactory", 3);
  f.player->hitPoints = 1e6f;
  kit::NpcBrain* enemy = nullptr;
  std::optional<Vec3> spot;
  for (kit::NpcBrain* b : f.enemies(3))
    if ((spot = f.openAt(*b, 40))) {
      enemy = b;
      break;
    }
  ASSERT_TRUE(enemy);
  f.putPlayer(*spot);
  f.game.frames(2);
  f.shoot(*enemy);
  float before = f.player->hitPoints;
  // It turns on the player from where it stands, and its shots come within a few seconds.
  for (int i = 0; i < 20 && f.player->hitPoints == before; ++i) f.game.frames(30);
  EXPECT_TRUE(enemy->huntPlayer);
  EXPECT_LT(f.player->hitPoints, before);
  EXPECT_GT(engine::distance(enemy->transform().position(), *spot), 30);
}

TEST(CommandoFight, AnEnemyUnderFireTakesCoverThatHidesItFromThePlayer) {
  Fight f("DustIndia", 4);
  f.player->hitPoints = 1e6f;
  for (kit::NpcBrain* enemy : f.enemies(4)) {
    auto spot = f.openAt(*enemy, 18);
    if (!spot) continue;
    f.putPlayer(*spot);
    f.game.frames(2);
    // Shot at every half second for ten seconds, it must have found its cover in that time.
    for (int i = 0; i < 20 && !enemy->coverSpot(); ++i) {
      f.shoot(*enemy);
      f.game.frames(30);
    }
    if (!enemy->coverSpot()) continue;
    auto cover = *enemy->coverSpot();
    for (int i = 0; i < 20 && engine::distance(enemy->transform().position(), cover) > 0.6f; ++i) {
      f.shoot(*enemy);
      f.game.frames(30);
    }
    Vec3 at = enemy->transform().position();
    EXPECT_LT(engine::distance(at, cover), 0.6f);
    EXPECT_FALSE(f.clear(f.playerChest(), at + Vec3::up() * 0.95f)) << "the cover leaves it in the open";
    EXPECT_FALSE(enemy->get<kit::NpcHealth>()->dead);
    return;
  }
  FAIL() << "no enemy of the level took cover under fire";
}

TEST(CommandoFight, APlayerWhoStaysBehindOneObjectIsFlankedWithinTwentySeconds) {
  Fight f("Smokefactory", 5);
  f.player->hitPoints = 1e6f;
  std::vector<engine::CoverSpot> spots;
  for (kit::NpcBrain* enemy : f.enemies(5)) {
    Vec3 eye = enemy->transform().position() + Vec3::up() * enemy->eyeHeight;
    spots.clear();
    f.e.service<engine::Cover>()->spots().near(enemy->transform().position(), 20, spots);
    // A standing spot 12 m or more away, whose solid stands between the enemy and the player there.
    const engine::CoverSpot* hide = nullptr;
    for (const engine::CoverSpot& s : spots)
      if (s.standing && engine::distance(s.position, enemy->transform().position()) > 12 &&
          !f.clear(eye, s.position + Vec3::up() * kChest))
        hide = &s;
    if (!hide) continue;
    f.putPlayer(hide->position);
    f.game.frames(2);
    f.shoot(*enemy);
    bool flanked = false;
    for (int i = 0; i < 40 && !flanked; ++i) {
      f.game.frames(30);
      flanked = f.clear(enemy->transform().position() + Vec3::up() * enemy->eyeHeight, f.playerChest());
    }
    EXPECT_TRUE(flanked);
    return;
  }
  FAIL() << "no enemy of the level with a place to hide from it";
}

TEST(CommandoFight, APlayerWhoNeverPlaysLosesTheFirstLevelOnEachMap) {
  for (const char* map : {"Smokefactory", "DustIndia"}) {
    Fight f(map, 0, true);
    auto* gc = f.e.find("GameController")->get<game::GameController>();
    for (int i = 0; i < 300 && !gc->isFinishedLevel; ++i) f.game.frames(60);
    EXPECT_TRUE(gc->isFinishedLevel) << map;
    EXPECT_TRUE(f.player->dead) << map;
  }
}

TEST(CommandoFight, TheCompanionStandsOnTheGroundOnceShown) {
  Fight f("DustIndia", 6, true);
  f.game.frames(70);
  engine::SceneObject* companion = f.e.find("GameController")->get<game::GameController>()->CompanionAi.get();
  ASSERT_TRUE(companion && companion->activeInHierarchy());
  Vec3 at = companion->transform.position();
  auto ground = f.e.service<engine::Navigation>()->mesh()->nearestPoint(at, 2);
  ASSERT_TRUE(ground);
  EXPECT_NEAR(at.y, ground->y, 0.05f);
}

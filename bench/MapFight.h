// A commando fight on the shipped Smokefactory map for the benchmarks: the game set up as it runs
// (physics, navigation, touch, audio), the first mission loaded, and the map's own soldiers copied
// onto the navigation mesh round the player at the spacing of the missions' own groups, every other
// one hunting the player from the start (however far out the crowd reaches). Nobody dies, so the
// fight goes on as long as it is measured.
#pragma once

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Setup.h"
#include "game/core/Keys.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/touch/TouchControls.h"

namespace bench {

using engine::SceneObject;
using engine::Vec3;

struct MapFight {
  static constexpr float kFrame = 1.0f / 60;
  engine::Engine engine;
  engine::Navigation* nav = nullptr;
  SceneObject* player = nullptr;
  float spacing = 0;                     // between neighbours in the missions' groups, in metres
  std::vector<SceneObject*> soldiers;    // the copies
  Vec3 crateCorner;                      // where crates go: the far corner of the map's mesh

  MapFight(int count, bool firing) {
    game::setUpEngine(engine, engine::defaultContentDir());
    engine.settings().setInt(game::keys::ShowcutScene, 1);
    engine.settings().setInt(game::keys::Mode, 1);
    engine.settings().setInt(game::keys::Level, 0);
    engine.loadScene("Smokefactory");
    for (int i = 0; i < 120; ++i) engine.step(kFrame);
    if (engine.scene().name() != "Smokefactory") throw std::runtime_error("Smokefactory did not load");
    nav = engine.service<engine::Navigation>();
    player = engine.findWithTag("Player").at(0);
    auto* pc = player->getInParent<kit::PlayerController>();
    if (!pc) pc = player->get<kit::PlayerController>();
    pc->hitPoints = pc->maxHitPoints = 1e9f;

    // The missions' groups, active or not: the median of each soldier's nearest neighbour.
    std::vector<kit::NpcBrain*> brains;
    for (SceneObject* o : engine.allObjects())
      if (auto* b = o->get<kit::NpcBrain>(); b && !b->friendly) brains.push_back(b);
    if (brains.empty()) throw std::runtime_error("Smokefactory has no soldiers");
    std::vector<float> nearest;
    for (kit::NpcBrain* a : brains) {
      float best = 1e9f;
      for (kit::NpcBrain* b : brains)
        if (a != b && a->object().parent() == b->object().parent())
          best = std::min(best, engine::distance(a->transform().localPosition(), b->transform().localPosition()));
      if (best < 1e9f) nearest.push_back(best);
    }
    std::sort(nearest.begin(), nearest.end());
    spacing = nearest[nearest.size() / 2];

    // Copies of the first soldier of the running mission; the mission's own stand aside.
    SceneObject* original = nullptr;
    for (kit::NpcBrain* b : brains)
      if (b->object().activeInHierarchy()) {
        if (!original) original = &b->object();
        b->object().setActive(false);
      }
    if (!original) throw std::runtime_error("Smokefactory's first mission has no soldiers");
    const engine::NavMesh* mesh = nav->mesh();
    const Vec3 centre = player->transform.position();
    // Places on a square grid of the group spacing round the player, nearest first, on the mesh.
    std::vector<Vec3> grid;
    const int side = 2 * static_cast<int>(std::sqrt(static_cast<float>(count))) + 24;
    for (int z = -side; z <= side; ++z)
      for (int x = -side; x <= side; ++x)
        if (x != 0 || z != 0) grid.push_back(centre + Vec3{spacing * static_cast<float>(x), 0, spacing * static_cast<float>(z)});
    std::stable_sort(grid.begin(), grid.end(), [&](Vec3 a, Vec3 b) { return distance(a, centre) < distance(b, centre); });
    float farthest = 0;
    for (Vec3 p : grid) {
      if (static_cast<int>(soldiers.size()) == count) break;
      auto on = mesh->nearestPoint(p, spacing * 0.4f);
      if (!on || !mesh->reachable(centre, *on, 2)) continue;
      SceneObject& s = engine.instantiate(*original, *on, original->transform.rotation());
      s.setActive(true);
      auto* health = s.get<kit::NpcHealth>();
      health->hitPoints = health->maxHitPoints = 1e9f;
      if (soldiers.size() % 2 == 0) s.get<kit::NpcBrain>()->alert(centre, player);
      soldiers.push_back(&s);
      farthest = std::max(farthest, distance(*on, centre));
    }
    if (static_cast<int>(soldiers.size()) < count) throw std::runtime_error("not enough room on the mesh");
    // A hunt is given up beyond the soldier's attack range: the hunters of a crowd wider than it keep
    // theirs, so that half of any crowd hunts.
    for (std::size_t i = 0; i < soldiers.size(); i += 2) {
      auto* brain = soldiers[i]->get<kit::NpcBrain>();
      brain->attackRange = std::max(brain->attackRange, farthest + 2 * spacing);
    }
    crateCorner = centre + Vec3{farthest + 20, 0, farthest + 20};
    // Past the copies' start, the hunters under way.
    for (int i = 0; i < 180; ++i) engine.step(kFrame);
    touch::TouchControls* touch = engine.service<touch::TouchControls>();
    touch->setHeld(touch::Control::Fire, firing);
  }

  // Static crates of a metre on a grid two metres apart, resting: beyond the fight unless told where.
  std::vector<SceneObject*> crates(int count, Vec3 from) {
    std::vector<SceneObject*> out;
    const int side = static_cast<int>(std::sqrt(static_cast<float>(count))) + 1;
    for (int i = 0; i < count; ++i) {
      SceneObject& o = engine.createObject("Crate");
      o.transform.setPosition(from + Vec3{2.0f * static_cast<float>(i % side), 0.5f, 2.0f * static_cast<float>(i / side)});
      o.add<engine::BoxCollider>().size = {1, 1, 1};
      out.push_back(&o);
    }
    return out;
  }
  std::vector<SceneObject*> crates(int count) { return crates(count, crateCorner); }

  void frame() { engine.step(kFrame); }

  // What the copies are doing: alive, hunting the player, walking.
  struct Census {
    int alive = 0, hunting = 0, seeing = 0, walking = 0;
  };
  Census census() const {
    Census c;
    for (SceneObject* s : soldiers) {
      auto* health = s->get<kit::NpcHealth>();
      auto* brain = s->get<kit::NpcBrain>();
      if (!s->activeInHierarchy() || !health || health->dead || !brain || !brain->enabled()) continue;
      ++c.alive;
      if (brain->huntPlayer) ++c.hunting;
      if (brain->seesPlayer) ++c.seeing;
      const engine::NavAgent* agent = brain->agent.get();
      if (!agent) agent = s->get<engine::NavAgent>();
      if (agent) {
        Vec3 v = agent->velocity();
        if (Vec3{v.x, 0, v.z}.length() > 0.5f) ++c.walking;
      }
    }
    return c;
  }
};

}  // namespace bench

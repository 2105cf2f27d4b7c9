// The level checks, on a scene that is built but not running: the world is its own solids and the
// environment the mission controller places at mission start, as the level will meet them.
#include "game/commando/LevelCheck.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "game/Setup.h"
#include "game/commando/GameController.h"
#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/NpcPatrol.h"

namespace game {

namespace {

using engine::ContentError;
using engine::SceneObject;
using engine::Solid;
using engine::Vec3;

// How far from the mesh an enemy may stand and still be on it: cover is walked up to, not into.
constexpr float kOnMeshReach = 1.0f;

// Enemies look for cover this far about them (the soldier's search), so a level's enemies need some
// within it.
constexpr float kCoverArea = 14.0f;

// A character's colliders lie within this of a point a metre above its feet.
constexpr float kCharacterReach = 2.0f;

struct WorldSolid {
  Solid solid;
  const SceneObject* object;
  float radius;  // of a sphere round it, to pass over the far ones quickly
};

std::string pathOf(const SceneObject& o) {
  std::string path = o.name;
  for (const SceneObject* p = o.transform.parent(); p; p = p->transform.parent()) path = p->name + "/" + path;
  return path;
}

std::string metres(float m) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m));
  return text;
}

std::vector<WorldSolid> worldOf(const engine::Scene& scene, const GameController& gc) {
  std::vector<WorldSolid> world;
  const engine::LayerMask layers = navigationSolidLayers();
  for (SceneObject* root : scene.roots())
    engine::forEachStaticSolid(*root, layers,
                               [&](const engine::Collider& c, const Solid& s) {
                                 world.push_back({s, &c.object(), s.halfExtents().length()});
                               });
  if (SceneObject* env = gc.Env.get(); env && gc.MapSpawn) {
    const Vec3 shift = gc.MapSpawn->transform.position() - env->transform.position();
    engine::forEachStaticSolid(*env, layers, [&](const engine::Collider& c, Solid s) {
      s.position += shift;
      world.push_back({s, &c.object(), s.halfExtents().length()});
    });
  }
  return world;
}

// The deepest overlap of the character's solid colliders with the world, leaving out what it stands
// on; `shift` moves it to where the level puts it, `where` names that place.
void checkSinking(const SceneObject& character, const std::vector<WorldSolid>& world, const std::string& file,
                  std::vector<ContentError>& out, Vec3 shift = {}, const std::string& where = {}) {
  std::vector<engine::Collider*> colliders;
  character.getAllInChildren(colliders, true);
  const Vec3 feet = character.transform.position() + shift, underFeet = feet - Vec3::up() * kMaxSink;
  float deepest = 0;
  const SceneObject* into = nullptr;
  for (const WorldSolid& w : world) {
    if (engine::distance(w.solid.center(), feet + Vec3::up()) > w.radius + kCharacterReach ||
        w.solid.contains(underFeet))
      continue;
    for (const engine::Collider* c : colliders) {
      if (c->isTrigger) continue;
      Solid solid = engine::solidOf(*c);
      solid.position += shift;
      if (float d = engine::overlapDepth(solid, w.solid); d > deepest) {
        deepest = d;
        into = w.object;
      }
    }
  }
  if (into && deepest > kMaxSink)
    out.emplace_back(engine::ContentPlace{file, pathOf(character), {}, {}},
                     where + "sinks " + metres(deepest) + " m into '" + pathOf(*into) + "'");
}

}  // namespace

std::vector<ContentError> checkLevels(const engine::Scene& scene, const std::string& file) {
  std::vector<ContentError> out;
  for (const auto& owned : scene.objects()) {
    const GameController* gc = owned->get<GameController>();
    if (!gc) continue;
    const std::vector<WorldSolid> world = worldOf(scene, *gc);
    for (const auto& o : scene.objects())
      if (o->get<kit::NpcHealth>()) checkSinking(*o, world, file, out);

    std::vector<Solid> solids;
    for (const WorldSolid& w : world) solids.push_back(w.solid);
    std::unique_ptr<engine::NavMesh> mesh;
    try {
      mesh = engine::NavMesh::build(solids);
    } catch (const std::runtime_error& e) {
      out.emplace_back(engine::ContentPlace{file, pathOf(*owned), {}, {}}, e.what());
      continue;
    }
    engine::CoverSpots cover;
    if (mesh) cover.build(solids, *mesh);
    for (std::size_t level = 0; level < gc->Levels.size(); ++level) {
      const SceneObject* group = gc->Levels[level].get();
      const SceneObject* spawn = level < gc->Spawnpoints.size() ? gc->Spawnpoints[level].get() : nullptr;
      if (!group || !spawn) continue;
      // The player starts on the spawn point, and the companion joins beside it.
      const Vec3 start = spawn->transform.position();
      const std::string onSpawn = "at '" + pathOf(*spawn) + "': ";
      if (const SceneObject* player = gc->FpsPlyer.get())
        checkSinking(*player, world, file, out, start - player->transform.position(), onSpawn);
      if (const SceneObject* companion = gc->CompanionAi.get())
        checkSinking(*companion, world, file, out,
                     start + GameController::kCompanionBeside - companion->transform.position(), onSpawn);
      std::vector<kit::NpcHealth*> enemies;
      group->getAllInChildren(enemies, true);
      std::vector<engine::CoverSpot> about;
      for (const kit::NpcHealth* enemy : enemies)
        if (about.empty()) cover.near(enemy->object().transform.position(), kCoverArea, about);
      if (mesh && !enemies.empty() && about.empty())
        out.emplace_back(engine::ContentPlace{file, pathOf(*group), {}, {}},
                         "no cover within " + metres(kCoverArea) + " m of any of its enemies");
      for (const kit::NpcHealth* enemy : enemies) {
        const Vec3 post = enemy->object().transform.position();
        if (!mesh || !mesh->reachable(start, post, kOnMeshReach))
          out.emplace_back(engine::ContentPlace{file, pathOf(enemy->object()), {}, {}},
                           "can't be reached on foot from '" + pathOf(*spawn) + "'");
        // A beat it can't walk would leave it marching on the spot.
        std::vector<kit::NpcPatrol*> beats;
        enemy->object().getAllInChildren(beats, true);
        for (const kit::NpcPatrol* beat : beats)
          for (std::size_t i = 0; i < beat->points.size(); ++i)
            if (mesh && !mesh->reachable(post, beat->points[i], kOnMeshReach))
              out.emplace_back(engine::ContentPlace{file, pathOf(beat->object()), "NpcPatrol", "points"},
                               "point " + std::to_string(i) + " can't be walked to");
      }
    }
  }
  return out;
}

}  // namespace game

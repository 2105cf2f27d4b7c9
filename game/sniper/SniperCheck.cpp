// The sniper missions' checks, on a scene that is built but not running.
#include "game/sniper/SniperCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "game/sniper/MissionFlow.h"
#include "game/sniper/Targets.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/Solid.h"

namespace game {

namespace {

using engine::ContentError;
using engine::SceneObject;
using engine::Vec3;

constexpr float kEyeHeight = 1.6f;  // where the view is, above the start position, without a rig
constexpr float kLensRoom = 0.3f;   // metres the kill camera keeps clear of any solid
constexpr float kRouteStep = 2;     // metres between the places checked along a walker's way

std::string pathOf(const SceneObject& o) {
  std::string path = o.name;
  // Parents are put in front while climbing, so a head below a body below a root reads
  // "root/body/head".
  for (const SceneObject* p = o.transform.parent(); p; p = p->transform.parent()) path = p->name + "/" + path;
  return path;
}

// Triggers block neither sight nor steps, and a collider under a rigid body may move, so neither
// counts as part of the fixed world.
bool isStatic(const engine::Collider& c) {
  return c.enabled() && !c.isTrigger && !c.object().getInParent<engine::Rigidbody>();
}

// The solids of the world outside every mission root, and of one root.
void collectSolids(const SceneObject& o, const std::vector<const SceneObject*>& skip, std::vector<engine::Solid>& out) {
  // Returning before the children are visited leaves out the whole subtree. Empty entries in the
  // skip list match no object and do no harm.
  if (std::find(skip.begin(), skip.end(), &o) != skip.end()) return;
  for (engine::Collider* c : o.getAll<engine::Collider>())
    if (isStatic(*c)) out.push_back(engine::solidOf(*c));
  for (const SceneObject* child : o.transform.children()) collectSolids(*child, skip, out);
}

float axisOf(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Whether the segment passes through the solid's box (slabs in the box's own axes).
bool crosses(const engine::Solid& s, Vec3 from, Vec3 to) {
  // Turning both ends into the box's own axes reduces a rotated box to one centred on the origin,
  // reaching from -half to +half on each axis.
  engine::Quat back = s.rotation.inverse();
  Vec3 a = back * (from - s.center()), b = back * (to - s.center()), half = s.halfExtents();
  // Starting from 0 and 1 limits the test to the segment itself, so a solid behind the target
  // doesn't count.
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    float p = axisOf(a, axis), d = axisOf(b, axis) - p, h = axisOf(half, axis);
    // The segment runs parallel to this pair of faces, and dividing by d would fail. It either
    // lies outside them and misses, or this axis sets no limit.
    if (std::fabs(d) < 1e-9f) {
      if (std::fabs(p) > h) return false;
      continue;
    }
    // These are the fractions of the way at which the segment meets the two faces. With p = -4, d
    // = 8 and h = 1 they are 0.375 and 0.625. The box is hit if the ranges of all three axes
    // overlap.
    float t0 = (-h - p) / d, t1 = (h - p) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// With x as the first argument, yaw 0 points along +z and 90 along +x.
float yawTo(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::kRad2Deg; }

// As the mouse look measures its limits: from their middle, so they may cross ±180.
bool withinLimits(float yaw, float minimum, float maximum) {
  float span = maximum - minimum;
  if (!(span < 360)) return true;
  // For limits of 170 to 210 the middle is 190 and the allowed offset 20. A yaw of -170 is 360
  // away from the middle, which leaves an offset of 0 and passes; 150 is off by 40 and fails.
  float middle = minimum + span * 0.5f;
  float off = std::remainder(yaw - middle, 360.0f);
  return std::fabs(off) <= span * 0.5f + 1e-3f;
}

// Where a target is aimed at: its head, else the middle of its first collider.
Vec3 aimPoint(const SceneObject& character) {
  std::vector<headShot*> heads;
  character.getAllInChildren(heads, true);
  const SceneObject& part = heads.empty() ? character : heads.front()->object();
  if (auto* c = part.getInChildren<engine::Collider>(true)) return c->transform().transformPoint(c->center);
  return part.transform.position();
}

// The characters a mission's targets are: the body that holds a target's parts.
std::vector<const SceneObject*> targetsOf(const SceneObject& root) {
  std::vector<enemyHealth*> parts;
  root.getAllInChildren(parts, true);
  std::vector<const SceneObject*> targets;
  for (enemyHealth* part : parts) {
    const auto* body = part->getInParent<falseColliders>();
    const SceneObject* character = body ? &body->object() : &part->object();
    if (std::find(targets.begin(), targets.end(), character) == targets.end()) targets.push_back(character);
  }
  return targets;
}

struct Mission {
  int number;
  const SceneObject* root;
  Vec3 eye;
  float minimumX, maximumX;
};

void checkSight(const Mission& m, const std::vector<engine::Solid>& world, const std::string& file,
                std::vector<ContentError>& out) {
  std::vector<const SceneObject*> targets = targetsOf(*m.root);
  if (targets.empty())
    out.emplace_back(engine::ContentPlace{file, pathOf(*m.root), {}, {}}, "mission " + std::to_string(m.number) + " has no target");
  for (const SceneObject* target : targets) {
    Vec3 at = aimPoint(*target);
    float yaw = yawTo(m.eye, at);
    if (!withinLimits(yaw, m.minimumX, m.maximumX)) {
      out.emplace_back(engine::ContentPlace{file, pathOf(*target), {}, {}},
                       "lies at a yaw of " + std::to_string(static_cast<int>(std::lround(yaw))) +
                           ", outside the mission's look limits");
      continue;
    }
    for (const engine::Solid& s : world)
      if (crosses(s, m.eye, at) && !s.contains(at)) {
        out.emplace_back(engine::ContentPlace{file, pathOf(*target), {}, {}},
                         "can't be seen from the start position of mission " + std::to_string(m.number));
        break;
      }
  }
}

// Every place a target can die: where it stands, and along its way on the mesh to its goal.
std::vector<Vec3> placesOf(const SceneObject& target, const engine::NavMesh* mesh) {
  Vec3 at = target.transform.position();
  std::vector<Vec3> places{at};
  const SceneObject* goal = nullptr;
  if (auto* walker = target.get<enemyNPC>()) goal = walker->destination.get();
  if (auto* attacker = target.get<enemyNPC2>()) goal = attacker->destination.get();
  if (!goal || !mesh) return places;
  // Straight there where nothing stands in the way, as the agents walk; else round by the mesh's path.
  Vec3 to = goal->transform.position();
  auto straight = mesh->raycast(at, to);
  std::vector<Vec3> corners{to};
  if (!straight || straight->blocked) corners = mesh->findPath(at, to).corners;
  Vec3 from = at;
  for (Vec3 corner : corners) {
    corner.y = from.y;  // the mesh lies a little above the ground; the body walks on it
    float length = engine::distance(from, corner);
    for (float d = kRouteStep; d < length; d += kRouteStep) places.push_back(engine::lerp(from, corner, d / length));
    places.push_back(corner);
    from = corner;
  }
  return places;
}

bool cramped(const std::vector<engine::Solid>& world, Vec3 p) {
  const Vec3 probes[] = {{0, 0, 0}, {kLensRoom, 0, 0}, {-kLensRoom, 0, 0}, {0, kLensRoom, 0},
                         {0, -kLensRoom, 0}, {0, 0, kLensRoom}, {0, 0, -kLensRoom}};
  for (const engine::Solid& s : world)
    for (Vec3 probe : probes)
      if (s.contains(p + probe)) return true;
  return false;
}

// The kill camera glides to the killed part plus its offset and looks at it: wherever the target
// can die, that end point must be clear of solids and see the head.
void checkKillCamera(const Mission& m, const std::vector<engine::Solid>& world, const engine::NavMesh* mesh,
                     const std::string& file, std::vector<ContentError>& out) {
  for (const SceneObject* target : targetsOf(*m.root)) {
    std::vector<enemyHealth*> parts;
    target->getAllInChildren(parts, true);
    Vec3 root = target->transform.position(), head = aimPoint(*target) - root;
    std::string problem;
    for (Vec3 place : placesOf(*target, mesh)) {
      for (enemyHealth* part : parts) {
        Vec3 end = place + (part->transform().position() - root) + part->offset, sees = place + head;
        if (cramped(world, end)) {
          problem = "ends inside a solid";
        } else if (std::any_of(world.begin(), world.end(),
                               [&](const engine::Solid& s) { return crosses(s, end, sees) && !s.contains(sees); })) {
          problem = "can't see the head";
        }
        if (problem.empty()) continue;
        char where[64];
        std::snprintf(where, sizeof where, " with the target at (%.1f, %.1f, %.1f)", place.x, place.y, place.z);
        out.emplace_back(engine::ContentPlace{file, pathOf(*target), {}, {}},
                         "the kill camera of mission " + std::to_string(m.number) + " " + problem + where);
        break;
      }
      if (!problem.empty()) break;
    }
  }
}

void checkWalkers(const Mission& m, const engine::NavMesh* mesh, const std::string& file,
                  std::vector<ContentError>& out) {
  auto check = [&](const SceneObject& walker, const SceneObject* goal) {
    if (!goal) return;
    // If the mesh couldn't be built, each walker with a goal is reported too.
    if (!mesh || !mesh->reachable(walker.transform.position(), goal->transform.position()))
      out.emplace_back(engine::ContentPlace{file, pathOf(walker), {}, {}},
                       "can't walk to '" + pathOf(*goal) + "'");
  };
  std::vector<enemyNPC*> walkers;
  m.root->getAllInChildren(walkers, true);
  for (enemyNPC* w : walkers) check(w->object(), w->destination.get());
  std::vector<enemyNPC2*> attackers;
  m.root->getAllInChildren(attackers, true);
  for (enemyNPC2* a : attackers) check(a->object(), a->destination.get());
}

}  // namespace

std::vector<ContentError> checkSniperMissions(const engine::Scene& scene, const std::string& file) {
  std::vector<ContentError> out;
  for (const auto& owned : scene.objects()) {
    const gamePlayManager* gpm = owned->get<gamePlayManager>();
    if (!gpm) continue;
    std::vector<const SceneObject*> roots;
    for (const auto& root : gpm->levelTrue) roots.push_back(root.get());
    std::vector<engine::Solid> city;
    for (SceneObject* root : scene.roots()) collectSolids(*root, roots, city);

    std::vector<engine::Solid> all = city;
    for (const SceneObject* root : roots)
      if (root) collectSolids(*root, {}, all);
    std::unique_ptr<engine::NavMesh> mesh;
    try {
      mesh = engine::NavMesh::build(all);
    } catch (const std::runtime_error& e) {
      out.emplace_back(engine::ContentPlace{file, pathOf(*owned), {}, {}}, e.what());
    }

    float eyeHeight = kEyeHeight;
    if (gpm->player)
      if (SceneObject* view = gpm->player->findChild("FPS Camera")) eyeHeight = view->transform.localPosition().y;
    for (std::size_t i = 0; i < roots.size(); ++i) {
      if (!roots[i]) continue;
      const SceneObject* start = i < gpm->playerPositions.size() ? gpm->playerPositions[i].get() : nullptr;
      if (!start || i >= gpm->minimumX.size() || i >= gpm->maximumX.size()) {
        out.emplace_back(engine::ContentPlace{file, pathOf(*roots[i]), {}, {}},
                         "mission " + std::to_string(i + 1) + " has no start position or look limits");
        continue;
      }
      Mission m{static_cast<int>(i + 1), roots[i], start->transform.position() + Vec3::up() * eyeHeight,
                gpm->minimumX[i], gpm->maximumX[i]};
      std::vector<engine::Solid> world = city;
      collectSolids(*roots[i], {}, world);
      checkSight(m, world, file, out);
      checkWalkers(m, mesh.get(), file, out);
      checkKillCamera(m, world, mesh.get(), file, out);
    }
  }
  return out;
}

}  // namespace game

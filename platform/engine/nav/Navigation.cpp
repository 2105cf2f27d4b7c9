// Keeping the scene's navigation mesh in step with its solids, tile by tile.
#include "platform/engine/nav/Navigation.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/Solid.h"

namespace engine {

namespace {

// Tile changes remembered for walkers that planned before them; one that planned longer ago plans anew.
constexpr std::size_t kKeptChanges = 256;

bool isStaticSolid(const Collider& c, LayerMask layers) {
  // A body or an agent found up the hierarchy means the collider moves about. Counting it would
  // cut the mesh under a walker by its own shape and remake tiles at each step.
  const SceneObject& o = c.object();
  return c.enabled() && !c.isTrigger && layers.contains(o.layer) && !o.getInParent<Rigidbody>() &&
         !o.getInParent<NavAgent>();
}

}  // namespace

void staticSolids(const Engine& engine, LayerMask layers, std::vector<Solid>& out) {
  out.clear();
  engine.forEach<Collider>([&](const Collider& c) {
    if (isStaticSolid(c, layers)) out.push_back(solidOf(c));
  });
}

void forEachStaticSolid(const SceneObject& root, LayerMask layers,
                        const std::function<void(const Collider&, const Solid&)>& visit) {
  for (Collider* c : root.getAll<Collider>())
    if (isStaticSolid(*c, layers)) visit(*c, solidOf(*c));
  for (const SceneObject* child : root.transform.children()) forEachStaticSolid(*child, layers, visit);
}

Navigation::Navigation(Engine& engine) : engine_(&engine), physics_(engine.service<PhysicsWorld>()) {
  if (physics_) physics_->watch(this);
  // buildTile trims the list at kKeptChanges before adding, so it doesn't outgrow this room.
  changes_.reserve(kKeptChanges + 1);
}

std::uint64_t Navigation::keyOf(NavTile t) {
  // Going through 32 unsigned bits keeps a negative z from spilling ones over the x half: {-1, 2}
  // becomes 0xFFFFFFFF00000002. buildAll turns keys back the same way.
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(t.x)) << 32 | static_cast<std::uint32_t>(t.z);
}

// ---- what the physics world tells ------------------------------------------------------------

void Navigation::colliderChanged(Collider& c, std::uint32_t& mark, bool moveOnly) {
  // The mark is the slot's index plus one, so 0 can mean that the collider has no slot yet.
  if (!mark) {
    std::uint32_t i;
    if (!free_.empty()) {
      i = free_.back();
      free_.pop_back();
    } else {
      i = static_cast<std::uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[i].collider = &c;
    mark = i + 1;
  }
  Slot& s = slots_[mark - 1];
  // A move leaves the verdict on the collider standing; any other change has it judged again in
  // takeChanges.
  if (!moveOnly)
    s.judged = false;
  else if (s.judged && !s.counts && s.stamp == engine_->hierarchyStamp())
    return;  // a character's part, walking with it
  if (!s.queued) {
    s.queued = true;
    changed_.push_back(mark - 1);
  }
}

void Navigation::colliderLeft(Collider&, std::uint32_t& mark) {
  if (!mark) return;
  Slot& s = slots_[mark - 1];
  s.collider = nullptr;  // its tiles are seen to, and the slot freed, with the other changes
  if (!s.queued) {
    s.queued = true;
    changed_.push_back(mark - 1);
  }
  // The collider would get a fresh slot if it came back. The old one isn't reused until
  // takeChanges has taken it out of its tiles, for which its bounds are still needed.
  mark = 0;
}

void Navigation::agentChanged(SceneObject& at) {
  // An agent above a collider bears on isStaticSolid's verdict, so the colliders below are
  // refreshed when one comes or goes.
  below_.clear();
  at.getAllInChildren<Collider>(below_, true);
  for (Collider* c : below_) c->refresh();
}

void Navigation::takeChanges() {
  const std::uint64_t stamp = engine_->hierarchyStamp();
  for (std::uint32_t i : changed_) {
    Slot& s = slots_[i];
    s.queued = false;
    if (!s.collider) {
      if (s.placed) unplace(i);
      s = Slot{};
      free_.push_back(i);
      continue;
    }
    // The verdict also depends on the objects above the collider, so a new hierarchy stamp makes
    // it out of date.
    if (!s.judged || s.stamp != stamp) {
      s.counts = isStaticSolid(*s.collider, solidLayers);
      s.judged = true;
      s.stamp = stamp;
    }
    if (!s.counts) {
      if (s.placed) unplace(i);
      continue;
    }
    const Solid now = solidOf(*s.collider);
    if (s.placed && now == s.solid) continue;
    // Has to come before the new bounds are stored: unplace finds the tiles to leave through the
    // old ones. A solid that moves thus queues both the tiles it left and those it reaches now.
    if (s.placed) unplace(i);
    s.solid = now;
    s.bounds = boundsOf(now);
    place(i);
  }
  changed_.clear();
}

// ---- tiles -----------------------------------------------------------------------------------

void Navigation::place(std::uint32_t slot) {
  Slot& s = slots_[slot];
  s.placed = true;
  ++placed_;
  // A change among the solids gives a mesh that failed another try.
  failed_ = false;
  // Without a mesh there is no grid to file the slot under; buildAll does that for the placed
  // slots.
  if (!mesh_) return;
  mesh_->forEachTileNear(s.bounds, [&](NavTile t) {
    tiles_[keyOf(t)].slots.push_back(slot);
    queueTile(t);
  });
}

void Navigation::unplace(std::uint32_t slot) {
  Slot& s = slots_[slot];
  s.placed = false;
  --placed_;
  failed_ = false;
  if (!mesh_) return;
  mesh_->forEachTileNear(s.bounds, [&](NavTile t) {
    // The grid stays fixed for a mesh's life, so the same bounds lead to the very tiles that place
    // filed the slot under. A tile left without solids is still queued, to be emptied.
    if (auto it = tiles_.find(keyOf(t)); it != tiles_.end()) std::erase(it->second.slots, slot);
    queueTile(t);
  });
}

void Navigation::queueTile(NavTile tile) {
  Tile& t = tiles_[keyOf(tile)];
  // However many solids change in a tile, it waits in the queue once, until buildTile clears the
  // flag.
  if (t.queued) return;
  t.queued = true;
  queue_.push_back(tile);
}

void Navigation::buildAll() {
  NavBounds world{};
  bool first = true;
  for (const Slot& s : slots_) {
    if (!s.placed) continue;
    if (first)
      world = s.bounds;
    else
      world.include(s.bounds);
    first = false;
  }
  drop();
  try {
    mesh_ = NavMesh::empty(world, settings);
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].placed)
        mesh_->forEachTileNear(slots_[i].bounds, [&](NavTile t) { tiles_[keyOf(t)].slots.push_back(i); });
    std::vector<NavTile> all;
    all.reserve(tiles_.size());
    for (const auto& [key, tile] : tiles_)
      all.push_back({static_cast<int>(static_cast<std::uint32_t>(key >> 32)), static_cast<int>(static_cast<std::uint32_t>(key))});
    // Row by row, so the order of building doesn't depend on the order the map gives.
    std::sort(all.begin(), all.end(), [](NavTile a, NavTile b) { return a.z != b.z ? a.z < b.z : a.x < b.x; });
    for (NavTile t : all) {
      gathered_.clear();
      for (std::uint32_t i : tiles_[keyOf(t)].slots) gathered_.push_back(slots_[i].solid);
      mesh_->buildTile(t, gathered_);
    }
  } catch (const std::runtime_error& e) {
    // Walkers then go straight, as on a scene without solids; the play goes on.
    drop();
    failed_ = true;
    engine_->log().info(std::string("No navigation mesh for this scene: ") + e.what());
    return;
  }
  told(world);
}

void Navigation::buildTile(NavTile tile) {
  auto it = tiles_.find(keyOf(tile));
  if (it == tiles_.end()) return;
  Tile& t = it->second;
  t.queued = false;
  gathered_.clear();
  for (std::uint32_t i : t.slots) gathered_.push_back(slots_[i].solid);
  try {
    mesh_->buildTile(tile, gathered_);
  } catch (const std::runtime_error& e) {
    // The mesh took the old tile out before it failed, so the steps below still apply: the ground
    // there has changed.
    engine_->log().info(std::string("A navigation tile left empty: ") + e.what());
  }
  // Ends the life of t and it, so nothing below may use them.
  if (t.slots.empty()) tiles_.erase(it);
  ++generation_;
  const NavBounds bounds = mesh_->tileBounds(tile);
  if (changes_.size() == kKeptChanges) {
    // Say the list holds generations 2 to 257. The first 128 go and forgotten_ becomes 129: a plan
    // from 129 can still be checked against the rest, one from 128 can't and counts as changed.
    forgotten_ = changes_[kKeptChanges / 2 - 1].generation;
    changes_.erase(changes_.begin(), changes_.begin() + kKeptChanges / 2);
  }
  changes_.push_back({generation_, bounds});
  told(bounds);
}

void Navigation::told(const NavBounds& bounds) {
  for (std::size_t i = 0; i < listeners_.size(); ++i)
    if (listeners_[i].second) listeners_[i].second(bounds);
}

void Navigation::drop() {
  mesh_.reset();
  tiles_.clear();
  queue_.clear();
  queueHead_ = 0;
  changes_.clear();
  // Each earlier plan is now older than madeAt_, so changedSince answers true for it without the
  // cleared list. The slots stay placed, ready for buildAll.
  madeAt_ = ++generation_;
}

// ---- the frame and the questions -------------------------------------------------------------

bool Navigation::nothingToDo() const {
  // A failed mesh counts as settled until a solid is placed or taken away, so it isn't tried again
  // every frame.
  return changed_.empty() && queueHead_ == queue_.size() && (mesh_ || failed_ || placed_ == 0);
}

const NavMesh* Navigation::mesh() {
  if (!mesh_ && !failed_) {
    // The first look in a scene: what is there now, all at once.
    if (physics_) physics_->bringUpToDate();
    takeChanges();
    if (placed_ > 0) buildAll();
  }
  // Null while no tile has a polygon, though the mesh is kept and its tiles go on being remade.
  return mesh_ && mesh_->walkable() ? mesh_.get() : nullptr;
}

void Navigation::frameDone(Engine&) {
  if (nothingToDo()) return;  // menus, and levels at rest
  takeChanges();
  if (!mesh_) {
    if (placed_ > 0 && !failed_) buildAll();
    return;
  }
  // Spreads a large change over several frames; tiles still waiting keep their old ground until
  // their turn.
  for (int i = 0; i < kTilesPerFrame && queueHead_ < queue_.size(); ++i) buildTile(queue_[queueHead_++]);
  if (queueHead_ == queue_.size()) {
    queue_.clear();
    queueHead_ = 0;
  }
}

void Navigation::sceneChanged(Engine&) {
  drop();
  failed_ = false;
}

bool Navigation::changedSince(std::uint64_t since, const NavBounds& area) const {
  if (since >= generation_) return false;
  if (since < madeAt_ || since < forgotten_) return true;
  // Generations rise along the list, so the walk from the newest can stop at the first one the
  // plan already knew.
  for (auto it = changes_.rbegin(); it != changes_.rend() && it->generation > since; ++it)
    if (it->bounds.meetsFromAbove(area)) return true;
  return false;
}

std::size_t Navigation::onTileChanged(std::function<void(const NavBounds&)> listener) {
  std::erase_if(listeners_, [](const auto& l) { return !l.second; });
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void Navigation::stopTileChanged(std::size_t id) {
  // Emptied rather than erased, so the list keeps its shape if told() is going through it; the
  // next onTileChanged sweeps it out.
  for (auto& l : listeners_)
    if (l.first == id) l.second = nullptr;
}

Navigation& addNavigation(Engine& engine) {
  // Physics has to be there first, because the constructor looks it up just once to start watching
  // it.
  if (!engine.service<PhysicsWorld>()) addPhysics(engine);
  return engine.addService(std::make_unique<Navigation>(engine));
}

}  // namespace engine

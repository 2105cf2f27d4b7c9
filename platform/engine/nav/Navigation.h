// The running scene's navigation mesh, made from its static solids and kept up with them: the
// physics world tells it which colliders joined, left, moved or changed, and only the tiles they
// reach are made again, a few at the end of each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/nav/NavMesh.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace engine {

class Navigation : public EngineService, private ColliderWatcher {
 public:
  // Follows the engine's physics world, which must be there already.
  explicit Navigation(Engine& engine);
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  NavSettings settings;
  // Solids on these layers shape the walkable world; characters' layers are best left out.
  LayerMask solidLayers{0xffffffffu};
  // Tiles made again at the end of a frame, at most; the others wait for the next frames in the
  // order their solids changed. A change made during a frame is thus in the mesh at the end of a
  // frame fixed by the changes before it, whoever looks at the mesh in between.
  static constexpr int kTilesPerFrame = 1;

  // The mesh of the scene's static solids as of the last frame's end; the first look in a scene
  // makes the whole of it at once. Null when nothing is walkable.
  const NavMesh* mesh();
  // Whether the scene's mesh has been made (without making it).
  bool hasMesh() const { return mesh_ != nullptr; }
  // Rises each time tiles are made again.
  std::uint64_t generation() const { return generation_; }
  // Whether a tile that meets the area from above was made again since that generation (every
  // tile, when the mesh has been made anew since).
  bool changedSince(std::uint64_t since, const NavBounds& area) const;
  // Tiles still waiting to be made again.
  std::size_t tilesWaiting() const { return queue_.size() - queueHead_; }

  // Told of each tile made again, with its bounds (after a whole new mesh: the bounds of all of it),
  // once it is in the mesh. Returns the number to stop with.
  std::size_t onTileChanged(std::function<void(const NavBounds&)> listener);
  void stopTileChanged(std::size_t id);

  // A navigation agent came or went at the object: the solids below it may stop or start counting.
  void agentChanged(SceneObject& at);

  void sceneChanged(Engine&) override;
  // Takes in the frame's changes and makes the next waiting tiles again.
  void frameDone(Engine&) override;

 private:
  // A collider the physics world told of.
  struct Slot {
    Collider* collider = nullptr;  // null: free
    bool queued = false;           // among the changes to take in
    bool judged = false;           // whether it counts is known as of `stamp`
    bool counts = false;           // a static solid on the layers
    bool placed = false;           // its solid is in the tiles' lists
    std::uint64_t stamp = 0;       // the engine's hierarchy stamp when judged
    Solid solid;
    NavBounds bounds;
  };
  struct Tile {
    std::vector<std::uint32_t> slots;  // the solids that reach it
    bool queued = false;
  };
  struct Change {
    std::uint64_t generation;
    NavBounds bounds;
  };

  void colliderChanged(Collider& c, std::uint32_t& mark, bool moveOnly) override;
  void colliderLeft(Collider& c, std::uint32_t& mark) override;
  void takeChanges();
  void place(std::uint32_t slot);
  void unplace(std::uint32_t slot);
  void queueTile(NavTile tile);
  void buildAll();
  void buildTile(NavTile tile);
  void told(const NavBounds& bounds);
  void drop();
  static std::uint64_t keyOf(NavTile t);
  bool nothingToDo() const;

  Engine* engine_;
  PhysicsWorld* physics_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_, changed_;
  std::size_t placed_ = 0;  // slots whose solids count
  std::unique_ptr<NavMesh> mesh_;
  bool failed_ = false;  // the whole mesh could not be made: tried again after the next change
  std::unordered_map<std::uint64_t, Tile> tiles_;
  std::vector<NavTile> queue_;
  std::size_t queueHead_ = 0;
  std::vector<Solid> gathered_;
  std::vector<Collider*> below_;
  std::uint64_t generation_ = 0;
  std::uint64_t madeAt_ = 0;  // the generation of the last whole mesh
  std::vector<Change> changes_;  // tiles made since, oldest first; the oldest are forgotten
  std::uint64_t forgotten_ = 0;  // the newest generation no longer in the list
  std::vector<std::pair<std::size_t, std::function<void(const NavBounds&)>>> listeners_;
  std::size_t nextListener_ = 1;
};

// The enabled solid colliders of the active objects that nothing moves of itself (no rigid body and no
// navigation agent on the object or above it), on the mask's layers, in creation order, into `out`
// (cleared first).
void staticSolids(const Engine& engine, LayerMask layers, std::vector<Solid>& out);
// The same of one object and what is below it, active or not (a scene being checked, a template).
void forEachStaticSolid(const SceneObject& root, LayerMask layers,
                        const std::function<void(const Collider&, const Solid&)>& visit);

// Adds the service (and the physics it follows, if the engine has none yet); the app and tests that
// walk agents on meshes call it once, before any scene.
Navigation& addNavigation(Engine& engine);

}  // namespace engine

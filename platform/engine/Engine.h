// The engine: owns the running scene, steps one frame at a time and holds the platform services.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"

namespace engine {

class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
};

struct EngineOptions {
  std::uint64_t seed = 1;
  std::unique_ptr<SettingsBackend> settings;  // in memory when empty
  std::vector<Log::Sink> logSinks;            // in place before anything logs (a damaged settings file)
};

class Engine {
 public:
  Engine() : Engine(EngineOptions{}) {}
  explicit Engine(EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // One frame of frameTime unscaled seconds.
  void step(float frameTime);

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  const Random& random() const { return random_; }
  Registry& registry() { return registry_; }
  const Registry& registry() const { return registry_; }
  Log& log() { return log_; }
  const Log& log() const { return log_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  Analytics& analytics() { return analytics_; }
  Links& links() { return links_; }
  AppInfo& app() { return app_; }
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  // Replaces the running scene with an empty one of that name at once (tests, the bare app).
  Scene& newScene(const std::string& name);
  SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr) {
    return scene_->createObject(name, parent);
  }
  // A copy of the object and its children, references inside it pointing into the copy.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation);
  // Takes effect at the end of the frame.
  void destroy(SceneObject& object);
  void destroy(Component& component);

  // Look-ups among active objects of the running scene and the survivors.
  SceneObject* find(const std::string& name) const;
  std::vector<SceneObject*> findWithTag(const std::string& tag) const;
  template <class T>
  std::vector<T*> findAll() const {
    std::vector<T*> out;
    for (T* t : ofType<T>())
      if (t->object_->activeInHierarchy_ && !t->object_->destroyQueued_) out.push_back(t);
    return out;
  }
  template <class T>
  T* findFirst() const {
    for (T* t : ofType<T>())
      if (t->object_->activeInHierarchy_ && !t->object_->destroyQueued_) return t;
    return nullptr;
  }
  // The same without building a list, for per-frame readers (the presenter); `visit` must not add
  // or remove components.
  template <class T, class F>
  void forEach(F&& visit) const {
    for (T* t : ofType<T>())
      if (t->object_->activeInHierarchy_ && !t->object_->destroyQueued_) visit(*t);
  }
  // Every object the engine runs: the scene's and the survivors', in creation order.
  std::vector<SceneObject*> allObjects() const;
  // What waits to run, in the order it runs, into the state hash: each routine (its owner, name and
  // when it resumes) and each delayed or repeating call (its owner, when it is due and its period).
  void hashTimers(Fnv& h) const;
  // Each service in the order it was added.
  template <class F>
  void forEachService(F&& visit) const {
    for (const auto& s : services_) visit(static_cast<const EngineService&>(*s));
  }

  // Scenes by name, through the source only.
  void setSceneSource(std::unique_ptr<SceneSource> source) { source_ = std::move(source); }
  SceneSource* sceneSource() const { return source_.get(); }
  // Switches at the end of this frame; an unknown name is logged and the scene stays.
  void loadScene(const std::string& name);
  std::shared_ptr<const AsyncLoad> loadSceneAsync(const std::string& name);

  // Services, found by type.
  template <class S>
  S& addService(std::unique_ptr<S> service) {
    S& ref = *service;
    serviceByType_[std::type_index(typeid(S))] = service.get();
    services_.push_back(std::move(service));
    return ref;
  }
  template <class S>
  S* service() const {
    auto it = serviceByType_.find(std::type_index(typeid(S)));
    return it == serviceByType_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // The transforms changed since the last call (each once; a parent's change moves its children too),
  // into `out`, which it clears first. The physics world reads only these.
  void takeMovedTransforms(std::vector<Transform*>& out);
  bool anyTransformMoved() const { return !moved_.empty(); }
  // Rises when an object with components or children is put under another parent (or none): what
  // is above a collider may have changed.
  std::uint64_t hierarchyStamp() const { return hierarchyStamp_; }

  // Hooks run on new components; scene loaders hold them while they build.
  void holdHooks(bool hold) { hooksHeld_ = hold; }
  bool hooksHeld() const { return hooksHeld_; }

 private:
  friend class Component;
  friend class SceneObject;
  friend class Scene;
  friend class Transform;

  struct RoutineEntry {
    Component* owner;
    std::string name;
    Routine routine;
    double resumeAt = 0;
    std::int64_t suspendedFrame = 0;
    bool alive = true;
  };
  struct CallEntry {
    Component* owner;
    std::function<void(Component&)> call;  // given the owner
    double due;
    float period;  // below 0: once
    bool alive = true;
  };

  // The live components of type T in creation order, active or not. Gathered by a walk of every
  // component, then kept until a component joins or leaves any engine: the look-ups above run many
  // times a frame over a map of thousands of components. The stamp a gathering is kept by is unique
  // across engines, so an engine made where another stood never reads that one's list.
  template <class T>
  const std::vector<T*>& ofType() const {
    struct Gathered {
      std::uint64_t stamp = 0;
      std::vector<T*> list;
    };
    static Gathered gathered;
    if (gathered.stamp != componentsStamp_) {
      gathered.list.clear();
      for (Component* c : components_)
        if (c)
          if (auto* t = dynamic_cast<T*>(c)) gathered.list.push_back(t);
      gathered.stamp = componentsStamp_;
    }
    return gathered.list;
  }
  void componentsChanged() { componentsStamp_ = ++lastComponentsStamp_; }
  static inline std::uint64_t lastComponentsStamp_ = 0;
  std::uint64_t componentsStamp_ = ++lastComponentsStamp_;

  void noteMoved(Transform& t);
  void noteReparented() { ++hierarchyStamp_; }
  void forgetMoved(Transform& t);
  void registerComponent(Component& c);
  // `timersSwept`: the caller ends the routines and calls of many components in one pass afterwards.
  void componentGone(Component& c, bool timersSwept = false);
  void addPendingStart(Component& c);
  void compactLists();
  void runRoutine(RoutineEntry& e);
  void addRoutine(Component& owner, const std::string& name, Routine routine);
  void stopRoutines(Component& owner, const std::string* name);
  void dropCalls(Component& owner);
  void scheduleCall(Component& owner, std::function<void(Component&)> call, float delay, float period);
  void fireOnDisable(SceneObject& o);
  void runStarts();
  void runRoutines();
  void runCalls();
  void finishFrame();
  void destroyNow(SceneObject& o, bool timersSwept = false);
  void switchTo(std::unique_ptr<Scene> next);
  void requestLoad(const std::string& name, bool async);

  Time time_;
  Random random_;
  Registry registry_;
  Log log_;
  Settings settings_;
  Analytics analytics_;
  Links links_;
  AppInfo app_;
  bool quitRequested_ = false;
  bool hooksHeld_ = false;
  std::uint64_t objectsCreated_ = 0;
  double fixedAccumulator_ = 0;

  std::vector<Transform*> moved_;  // before the scenes: their objects leave it as they go
  std::uint64_t hierarchyStamp_ = 0;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> survivors_;    // objects kept across scene loads
  std::vector<Component*> components_;  // live components in creation order
  // The same, less those whose type does nothing in that hook.
  std::vector<Component*> updateList_, lateList_, fixedList_;
  bool listsHaveGaps_ = false;
  template <void (Component::*Hook)(), std::uint8_t Skip>
  void runHook(std::vector<Component*>& list);
  std::vector<Component*> pendingStart_;
  std::vector<Component*> starting_;  // the starts of this frame, while they run
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  static constexpr std::size_t kSpareRoutines = 64;
  std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;
  std::vector<CallEntry> calls_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;

  std::unique_ptr<SceneSource> source_;
  std::optional<std::string> pendingLoad_;
  std::unique_ptr<SceneBuild> build_;
  std::shared_ptr<AsyncLoad> asyncLoad_;

  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, EngineService*> serviceByType_;
};

}  // namespace engine

// What joins the engine from outside: the services that take part in each frame and the source
// scenes are built from. Light on purpose: a service's header needs no more than this.
#pragma once

#include <memory>
#include <string>

namespace engine {

class Engine;
class Fnv;
class Scene;

// A subsystem that joins the frame at fixed points (physics, touch input, tweens, audio).
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void beginFrame(Engine&) {}          // input snapshot
  virtual void physicsStep(Engine&, float) {}  // after the fixed updates of one step
  virtual void afterUpdate(Engine&) {}         // after every onUpdate, before routines
  virtual void endFrame(Engine&) {}            // after onLateUpdate
  virtual void sceneChanged(Engine&) {}        // a new scene is running
  // After the frame is wholly done (queued objects destroyed, a new scene switched in): the world as
  // anything between frames (a bot's looks, a test's casts) finds it. A service whose queries would
  // bring itself up to date settles here, so that such a look never changes what the next frame does.
  virtual void frameDone(Engine&) {}
  // The state it keeps that the objects' fields do not show (running tweens), for the state hash.
  virtual void hashState(Fnv&) const {}
};

// A scene being built, a piece per frame, so a loading bar can show its progress.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  // Builds the next piece; returns the progress from 0 to 1.
  virtual float step() = 0;
  virtual bool done() const = 0;
  virtual std::unique_ptr<Scene> take() = 0;
};

// Where scenes come from: the content's build list and scene files.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // The scene's canonical name for a name or an alias; empty when it is unknown.
  virtual std::string resolve(const std::string& name) const = 0;
  virtual std::string firstScene() const = 0;
  // Throws ContentError when the scene cannot be built.
  virtual std::unique_ptr<SceneBuild> begin(Engine& engine, const std::string& name) = 0;
};

}  // namespace engine

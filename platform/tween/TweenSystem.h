// Runs every tween of the engine after the frame's updates and sends their completion messages.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenArgs.h"

namespace tween {

enum class Property { Position, Rotation, Scale };
enum class LoopType { None, Loop, PingPong };

class TweenSystem : public engine::EngineService {
 public:
  void start(engine::SceneObject& object, Property property, const TweenArgs& args);
  // The tweens stop where they are, without completion.
  void stop(const engine::SceneObject& object);
  void stopAll();
  bool isTweening(const engine::SceneObject& object) const;
  // Tweens not yet ended, stopped or dropped.
  std::size_t running() const;

  void afterUpdate(engine::Engine& engine) override;
  void hashState(engine::Fnv& h) const override;

 private:
  struct Tween {
    engine::Ref<engine::SceneObject> object;
    Property property;
    std::array<std::optional<float>, 3> target;
    std::array<float, 3> from{};  // read when the delay is over
    bool begun = false;
    double beginAt = 0, endAt = 0;  // on the tween's clock
    float duration = 0;
    Ease ease = Ease::Linear;
    LoopType loop = LoopType::None;
    bool isLocal = false;
    bool unscaled = false;
    std::string onComplete;
    engine::Ref<engine::SceneObject> completeTarget;
    bool alive = true;
  };
  struct Completion {
    engine::Ref<engine::SceneObject> target;
    std::string op;
  };

  static engine::Vec3 read(const Tween& t, engine::SceneObject& o);
  static void write(const Tween& t, engine::SceneObject& o, float eased);
  static void begin(Tween& t, engine::SceneObject& o);
  void warnOnce(engine::Engine& engine, const std::string& what, const std::string& name);

  std::vector<Tween> tweens_;
  std::set<std::string> warned_;
};

// The engine's tweens, added on first use.
TweenSystem& addTweens(engine::Engine& engine);

}  // namespace tween

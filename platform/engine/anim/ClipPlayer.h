// The clips an animator plays on a model: chosen from its parameters by the animator's rules,
// cross-faded, sampled onto the joint objects (so hit boxes on them follow), and their root motion
// moving the object when the game turns it on. It runs in the frame loop, so headless too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/anim/ClipRule.h"
#include "platform/engine/render/Model.h"

namespace engine {

class Animator;
class SceneObject;

class ClipPlayer {
 public:
  // One frame of `seconds` (scaled, times the animator's speed).
  void step(Animator& animator, float seconds);
  // The clip playing; empty while none does.
  const std::string& clip() const;
  // Seconds into the clip playing.
  float clipTime() const { return current_.time; }
  bool fading() const { return fadeLeft_ > 0; }

 private:
  struct Target {
    Ref<SceneObject> object;
    Vec3 position, scale;
    Quat rotation;
    bool root = false;  // the animator's own object: moved by root motion only
  };
  struct Playing {
    const AnimationClip* clip = nullptr;
    const ClipRule* rule = nullptr;
    float time = 0;
    bool once = false;  // a trigger's clip, done at its end
  };
  struct Pose {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
  };

  bool bind(Animator& animator);
  const ClipRule* holdingRule(const Animator& animator) const;
  void start(const ClipRule& rule, bool once);
  void sample(const Playing& p, Pose& pose) const;
  void moveRoot(Animator& animator, const Playing& p, float from, float to) const;

  std::shared_ptr<const Model> model_;
  bool bound_ = false;
  std::vector<int> targetOf_;  // by model node; -1 when nothing of its name is there
  std::vector<Target> targets_;
  std::vector<int> triggersSeen_;  // by rule
  Playing current_, previous_;
  float fadeLeft_ = 0, fadeLength_ = 0;
  Pose from_, to_;
};

}  // namespace engine

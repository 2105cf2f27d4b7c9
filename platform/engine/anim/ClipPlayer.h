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
  // The whole body's clip; empty while none plays.
  const std::string& clip() const;
  // The clip posing the joints below `mask` over the whole body's; empty while none does.
  const std::string& clip(const std::string& mask) const;
  // Seconds into the whole body's clip.
  float clipTime() const { return layers_.empty() ? 0 : layers_.front().current.time; }
  bool fading() const { return !layers_.empty() && layers_.front().fadeLeft > 0; }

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
  // The clips of one mask: the whole body first, then one a masked joint, posed over it.
  struct Layer {
    std::string mask;
    std::vector<bool> poses;  // by target
    Playing current, previous;
    float fadeLeft = 0, fadeLength = 0;
  };

  bool bind(Animator& animator);
  void addLayer(Animator& animator, const std::string& mask);
  const ClipRule* holdingRule(const Animator& animator, const std::string& mask) const;
  void start(Layer& layer, const ClipRule& rule, bool once);
  void stop(Layer& layer);
  // Chooses the layer's clip, the whole body's first.
  void choose(Animator& animator, std::size_t layer);
  void sample(const Playing& p, const Pose& under, Pose& pose) const;
  void moveRoot(Animator& animator, const Playing& p, float from, float to) const;

  std::shared_ptr<const Model> model_;
  bool bound_ = false;
  std::vector<int> targetOf_;  // by model node; -1 when nothing of its name is there
  std::vector<Target> targets_;
  std::vector<int> triggersSeen_;  // by rule
  std::vector<std::size_t> layerOf_;  // by rule
  std::vector<Layer> layers_;
  Pose rest_, posed_, from_, to_;
};

}  // namespace engine

// Choosing, fading and sampling clips onto joint objects.
#include "platform/engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/MeshRenderer.h"

namespace engine {

namespace {

// The node that stands for the animated object itself; its translation keys are the root motion.
constexpr const char* kRootNode = "Root";

float wrap(float t, float length) { return length > 0 ? std::fmod(t, length) : 0; }

}  // namespace

const std::string& ClipPlayer::clip() const {
  static const std::string none;
  return current_.clip ? current_.clip->name : none;
}

bool ClipPlayer::bind(Animator& animator) {
  if (bound_) return model_ != nullptr;
  bound_ = true;
  SceneObject& self = animator.object();
  MeshRenderer* renderer = self.get<MeshRenderer>();
  if (!renderer) renderer = self.getInChildren<MeshRenderer>();
  if (!renderer || !renderer->loaded()) {
    animator.engine().log().info("Animator on " + self.name + " has clips but no model to take them from");
    return false;
  }
  const Model& m = *renderer->loaded();
  for (const ClipRule& r : animator.clips)
    if (!m.clip(r.clip))
      animator.engine().log().info("Animator on " + self.name + ": model " + renderer->model + " has no clip \"" +
                                   r.clip + "\"");
  targetOf_.assign(m.nodes.size(), -1);
  for (const AnimationClip& c : m.clips)
    for (const ClipChannel& ch : c.channels) {
      std::size_t n = static_cast<std::size_t>(ch.node);
      if (targetOf_[n] >= 0) continue;
      const ModelNode& node = m.nodes[n];
      bool root = node.name == kRootNode;
      SceneObject* o = root ? &self : self.findChild(node.name);
      if (!o) continue;
      targetOf_[n] = static_cast<int>(targets_.size());
      // The rest pose is the object's own, so a joint placed by the body's template keeps its place.
      targets_.push_back({o, o->transform.localPosition(), o->transform.localScale(), o->transform.localRotation(), root});
    }
  from_.positions.resize(targets_.size());
  from_.rotations.resize(targets_.size());
  to_ = from_;
  triggersSeen_.assign(animator.clips.size(), 0);
  for (std::size_t i = 0; i < animator.clips.size(); ++i) triggersSeen_[i] = animator.triggerCount(animator.clips[i].when);
  model_ = renderer->loadedShared();
  return true;
}

const ClipRule* ClipPlayer::holdingRule(const Animator& a) const {
  const ClipRule* best = nullptr;
  for (const ClipRule& r : a.clips) {
    bool holds = r.when.empty() || a.getBool(r.when) || a.getInteger(r.when) > r.above || a.getFloat(r.when) > r.above;
    if (holds && (!best || r.priority > best->priority)) best = &r;
  }
  return best;
}

void ClipPlayer::start(const ClipRule& rule, bool once) {
  const AnimationClip* c = model_->clip(rule.clip);
  if (!c) return;
  if (current_.clip) {
    previous_ = current_;
    fadeLength_ = fadeLeft_ = std::max(rule.fade, 0.0f);
  }
  current_ = {c, &rule, 0, once};
}

void ClipPlayer::sample(const Playing& p, Pose& pose) const {
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    pose.positions[i] = targets_[i].position;
    pose.rotations[i] = targets_[i].rotation;
  }
  if (!p.clip) return;
  float t = p.rule && p.rule->loop && !p.once ? wrap(p.time, p.clip->length) : std::min(p.time, p.clip->length);
  for (const ClipChannel& ch : p.clip->channels) {
    int i = targetOf_[static_cast<std::size_t>(ch.node)];
    if (i < 0) continue;
    if (ch.path == ClipChannel::Path::Translation) pose.positions[static_cast<std::size_t>(i)] = ch.sampleVec3(t);
    if (ch.path == ClipChannel::Path::Rotation) pose.rotations[static_cast<std::size_t>(i)] = ch.sampleQuat(t);
  }
}

void ClipPlayer::moveRoot(Animator& animator, const Playing& p, float from, float to) const {
  if (!p.clip) return;
  for (const ClipChannel& ch : p.clip->channels) {
    int i = targetOf_[static_cast<std::size_t>(ch.node)];
    if (i < 0 || !targets_[static_cast<std::size_t>(i)].root || ch.path != ClipChannel::Path::Translation) continue;
    float length = p.clip->length;
    Vec3 delta;
    if (p.rule->loop && !p.once && length > 0) {
      // Across the end of a loop: the rest of this pass and the start of the next.
      float a = wrap(from, length), b = wrap(to, length);
      float laps = std::floor(to / length) - std::floor(from / length);
      Vec3 lap = ch.sampleVec3(length) - ch.sampleVec3(0);
      delta = ch.sampleVec3(b) - ch.sampleVec3(a) + lap * laps;
    } else {
      delta = ch.sampleVec3(std::min(to, length)) - ch.sampleVec3(std::min(from, length));
    }
    Transform& t = animator.object().transform;
    t.setLocalPosition(t.localPosition() + t.localRotation() * delta);
  }
}

void ClipPlayer::step(Animator& animator, float seconds) {
  if (!bind(animator)) return;
  // A trigger set since the last frame plays its clip once, unless a higher rule holds.
  const ClipRule* holding = holdingRule(animator);
  for (std::size_t i = 0; i < animator.clips.size(); ++i) {
    const ClipRule& r = animator.clips[i];
    int count = animator.triggerCount(r.when);
    if (count == triggersSeen_[i]) continue;
    triggersSeen_[i] = count;
    if (!holding || r.priority >= holding->priority) start(r, true);
  }
  bool onceDone = current_.once && current_.clip && current_.time >= current_.clip->length;
  bool outranked = current_.once && holding && current_.rule && holding->priority > current_.rule->priority;
  if (holding && (!current_.once || onceDone || outranked) && holding != current_.rule) start(*holding, false);
  if (!current_.clip) return;

  float before = current_.time;
  current_.time += seconds;
  if (animator.applyRootMotion) moveRoot(animator, current_, before, current_.time);
  if (fadeLeft_ > 0) {
    previous_.time += seconds;
    fadeLeft_ = std::max(0.0f, fadeLeft_ - seconds);
  }
  float w = fadeLeft_ > 0 && fadeLength_ > 0 ? 1 - fadeLeft_ / fadeLength_ : 1;
  sample(current_, to_);
  if (w < 1) sample(previous_, from_);
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    SceneObject* o = t.object.get();
    if (!o || t.root) continue;
    Vec3 p = w < 1 ? lerp(from_.positions[i], to_.positions[i], w) : to_.positions[i];
    Quat q = w < 1 ? Quat::slerp(from_.rotations[i], to_.rotations[i], w) : to_.rotations[i];
    o->transform.setLocalPosition(p);
    o->transform.setLocalRotation(q);
  }
}

}  // namespace engine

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

// A length of 0 gives 0 here, where fmod would give NaN. A time of 2.5 in a clip of length 1 gives
// 0.5.
float wrap(float t, float length) { return length > 0 ? std::fmod(t, length) : 0; }

}  // namespace

const std::string& ClipPlayer::clip() const {
  static const std::string none;
  return layers_.empty() ? none : clip(layers_.front().mask);
}

const std::string& ClipPlayer::clip(const std::string& mask) const {
  static const std::string none;
  for (const Layer& l : layers_)
    if (l.mask == mask) return l.current.clip ? l.current.clip->name : none;
  return none;
}

// Ties the rules to the model and the joint objects, on the first step only. bound_ is set before
// the checks, so a failure is logged once and not tried again; model_ is set last and tells later
// calls that binding worked. The tables by rule are filled here, so animator.clips must keep its
// length and order afterwards.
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
      // The node stays at -1, and sample() and moveRoot() pass over its channels.
      if (!o) continue;
      targetOf_[n] = static_cast<int>(targets_.size());
      // The rest pose is the object's own, so a joint placed by the body's template keeps its place.
      targets_.push_back({o, o->transform.localPosition(), o->transform.localScale(), o->transform.localRotation(), root});
    }
  rest_.positions.resize(targets_.size());
  rest_.rotations.resize(targets_.size());
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    rest_.positions[i] = targets_[i].position;
    rest_.rotations[i] = targets_[i].rotation;
  }
  posed_ = from_ = to_ = rest_;
  // The whole body's layer has to come first: step(), choose() and clip() take it from the front.
  addLayer(animator, "");
  triggersSeen_.assign(animator.clips.size(), 0);
  layerOf_.assign(animator.clips.size(), 0);
  for (std::size_t i = 0; i < animator.clips.size(); ++i) {
    const ClipRule& r = animator.clips[i];
    triggersSeen_[i] = animator.triggerCount(r.when);
    auto found = std::find_if(layers_.begin(), layers_.end(), [&](const Layer& l) { return l.mask == r.mask; });
    if (found == layers_.end()) {
      addLayer(animator, r.mask);
      found = layers_.end() - 1;
    }
    layerOf_[i] = static_cast<std::size_t>(found - layers_.begin());
  }
  // Sharing the model keeps alive the clips that the layers point to.
  model_ = renderer->loadedShared();
  return true;
}

// Settles which targets the layer may pose. Without a mask that is all of them; with one, those
// whose chain of parents reaches the mask's joint, that joint included. A mask that isn't found
// leaves a layer that poses nothing.
void ClipPlayer::addLayer(Animator& animator, const std::string& mask) {
  Layer l;
  l.mask = mask;
  l.poses.assign(targets_.size(), mask.empty());
  SceneObject* top = mask.empty() ? nullptr : animator.object().findChild(mask);
  if (!mask.empty() && !top)
    animator.engine().log().info("Animator on " + animator.object().name + " has no joint \"" + mask + "\" to mask");
  for (std::size_t i = 0; top && i < targets_.size(); ++i)
    for (const SceneObject* o = targets_[i].object.get(); o && !targets_[i].root; o = o->parent())
      if (o == top) {
        l.poses[i] = true;
        break;
      }
  layers_.push_back(std::move(l));
}

// Picks the highest priority among the rules whose condition holds now; on a tie the first listed
// wins. Names never set read as 0, so a rule with above at -1 holds for them.
const ClipRule* ClipPlayer::holdingRule(const Animator& a, const std::string& mask) const {
  const ClipRule* best = nullptr;
  for (const ClipRule& r : a.clips) {
    if (r.mask != mask) continue;
    bool holds = r.when.empty() || a.getBool(r.when) || a.getInteger(r.when) > r.above || a.getFloat(r.when) > r.above;
    if (holds && (!best || r.priority > best->priority)) best = &r;
  }
  return best;
}

void ClipPlayer::start(Layer& l, const ClipRule& rule, bool once) {
  const AnimationClip* c = model_->clip(rule.clip);
  if (!c) return;
  if (l.current.clip) {
    l.previous = l.current;
    l.fadeLength = l.fadeLeft = std::max(rule.fade, 0.0f);
  }
  // The layer keeps the rule's address, so the animator's clip list must not move while it plays.
  l.current = {c, &rule, 0, once};
}

void ClipPlayer::stop(Layer& l) {
  if (!l.current.clip) return;
  l.previous = l.current;
  // Read before current is cleared: the fade out takes its length from the rule that is ending.
  l.fadeLength = l.fadeLeft = std::max(l.current.rule->fade, 0.0f);
  l.current = {};
}

// Must run for the whole body before the masks, since a mask's rules are measured against the rule
// the body plays now. A tie goes to the body: a mask's rule of priority 5 stays off under a body
// rule of 5.
void ClipPlayer::choose(Animator& animator, std::size_t index) {
  Layer& l = layers_[index];
  // A mask's rules play over the whole body's only while they outrank the rule it plays.
  const ClipRule* under = index == 0 ? nullptr : layers_.front().current.rule;
  auto outranks = [under](const ClipRule* r) { return r && (!under || r->priority > under->priority); };
  const ClipRule* holding = holdingRule(animator, l.mask);
  if (!outranks(holding)) holding = nullptr;
  // A trigger set since the last frame plays its clip once, unless a higher rule holds.
  for (std::size_t i = 0; i < animator.clips.size(); ++i) {
    if (layerOf_[i] != index) continue;
    const ClipRule& r = animator.clips[i];
    int count = animator.triggerCount(r.when);
    if (count == triggersSeen_[i]) continue;
    // Noted even when the rule may not start, so an outranked trigger is dropped and not played
    // later.
    triggersSeen_[i] = count;
    if ((!holding || r.priority >= holding->priority) && outranks(&r)) start(l, r, true);
  }
  Playing& cur = l.current;
  bool onceDone = cur.once && cur.clip && cur.time >= cur.clip->length;
  bool outranked = cur.once && holding && cur.rule && holding->priority > cur.rule->priority;
  // A trigger's clip of priority 2 plays to its end over a holding rule of 1, but a holding rule
  // of 3 cuts it short. The last test keeps a rule that goes on holding from restarting its clip
  // every frame.
  if (holding && (!cur.once || onceDone || outranked) && holding != cur.rule) start(l, *holding, false);
  // A mask's clip gives its joints back when nothing of its own holds, or the whole body's outranks it.
  if (index > 0 && cur.clip && (!outranks(cur.rule) || (!holding && (!cur.once || onceDone)))) stop(l);
}

void ClipPlayer::sample(const Playing& p, const Pose& under, Pose& pose) const {
  pose = under;
  if (!p.clip) return;
  // At 1.3 s a clip of length 1 is read at 0.3 when looping; otherwise it stays at its end, 1.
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
      // Take a clip of length 1 that moves 2 units evenly, stepped from 0.9 to 1.1: 0.2 - 1.8 plus
      // one lap of 2 gives 0.4.
      delta = ch.sampleVec3(b) - ch.sampleVec3(a) + lap * laps;
    } else {
      // Once both times are past the end they clamp to the same point, and the object stands
      // still.
      delta = ch.sampleVec3(std::min(to, length)) - ch.sampleVec3(std::min(from, length));
    }
    Transform& t = animator.object().transform;
    t.setLocalPosition(t.localPosition() + t.localRotation() * delta);
  }
}

void ClipPlayer::step(Animator& animator, float seconds) {
  if (!bind(animator)) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) choose(animator, i);
  Layer& body = layers_.front();
  if (!body.current.clip) return;

  // Root motion is the whole body's.
  if (animator.applyRootMotion) moveRoot(animator, body.current, body.current.time, body.current.time + seconds);
  for (Layer& l : layers_) {
    const Pose& under = &l == &body ? rest_ : posed_;
    if (l.current.clip) l.current.time += seconds;
    if (l.fadeLeft > 0) {
      l.previous.time += seconds;
      l.fadeLeft = std::max(0.0f, l.fadeLeft - seconds);
    }
    // With a fade of 0.2 and 0.15 left, the new clip weighs 0.25; with no fade it weighs 1 at
    // once.
    float w = l.fadeLeft > 0 && l.fadeLength > 0 ? 1 - l.fadeLeft / l.fadeLength : 1;
    if (!l.current.clip && w >= 1) continue;  // a mask at rest leaves the whole body's pose
    sample(l.current, under, to_);
    // Both samples start from a copy of under, which for a mask is posed_, so they must be taken
    // before the loop below writes to it.
    if (w < 1) sample(l.previous, under, from_);
    for (std::size_t i = 0; i < targets_.size(); ++i) {
      if (!l.poses[i]) continue;
      posed_.positions[i] = w < 1 ? lerp(from_.positions[i], to_.positions[i], w) : to_.positions[i];
      posed_.rotations[i] = w < 1 ? Quat::slerp(from_.rotations[i], to_.rotations[i], w) : to_.rotations[i];
    }
  }
  // Joints are written after all the layers are blended, so one posed by both the body and a mask
  // gets only the final result.
  for (std::size_t i = 0; i < targets_.size(); ++i) {
    const Target& t = targets_[i];
    SceneObject* o = t.object.get();
    if (!o || t.root) continue;
    // A joint the clips hold still is left alone: nothing that follows it (its hit box) is read again.
    Transform& joint = o->transform;
    if (posed_.positions[i] != joint.localPosition()) joint.setLocalPosition(posed_.positions[i]);
    if (posed_.rotations[i].normalized() != joint.localRotation()) joint.setLocalRotation(posed_.rotations[i]);
  }
}

}  // namespace engine

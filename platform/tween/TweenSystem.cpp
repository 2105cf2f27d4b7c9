// Runs every tween of the engine after the frame's updates and sends their completion messages.
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace tween {

namespace {

// The same slack the engine gives delayed calls, so a tween and a call of equal length end together.
constexpr double kTimeEpsilon = 1e-9;

std::optional<LoopType> loopFromName(const std::string& name) {
  if (name == "none") return LoopType::None;
  if (name == "loop") return LoopType::Loop;
  if (name == "pingPong") return LoopType::PingPong;
  return std::nullopt;
}

double clockOf(const engine::Time& time, bool unscaled) { return unscaled ? time.unscaledTime : time.time; }

float signedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// A negative or undefined length or delay means none.
float nonNegative(float v) { return v > 0.0f ? v : 0.0f; }

}  // namespace

void TweenSystem::hashState(engine::Fnv& h) const {
  for (const Tween& t : tweens_) {
    if (!t.alive) continue;
    engine::detail::hashRef(t.object.get(), true, h);
    h.value(t.property);
    for (const auto& axis : t.target) h.values(axis.has_value(), axis.value_or(0.0f));
    h.values(t.from, t.begun, t.beginAt, t.endAt, t.duration, t.ease, t.loop, t.isLocal, t.unscaled);
    h.text(t.onComplete);
    engine::detail::hashRef(t.completeTarget.get(), true, h);
  }
}

void TweenSystem::warnOnce(engine::Engine& engine, const std::string& what, const std::string& name) {
  if (warned_.insert(what + name).second)
    engine.log().info("Tween: unknown " + what + " '" + name + "'; using the default");
}

void TweenSystem::start(engine::SceneObject& object, Property property, const TweenArgs& args) {
  engine::Engine& engine = object.engine();
  Tween t;
  t.object = &object;
  t.property = property;
  t.target = {args.x, args.y, args.z};
  t.duration = nonNegative(args.time);
  t.unscaled = args.ignoreTimeScale;
  t.isLocal = args.isLocal;
  if (auto ease = easeFromName(args.easeType))
    t.ease = *ease;
  else
    warnOnce(engine, "easing", args.easeType);
  if (auto loop = loopFromName(args.loopType))
    t.loop = *loop;
  else
    warnOnce(engine, "loop type", args.loopType);
  if (t.duration == 0.0f) t.loop = LoopType::None;  // nothing to repeat
  t.onComplete = args.onComplete;
  t.completeTarget = args.onCompleteTarget ? args.onCompleteTarget : t.object;
  t.beginAt = clockOf(engine.time(), t.unscaled) + nonNegative(args.delay);
  t.endAt = t.beginAt + t.duration;
  if (args.delay <= 0.0f) begin(t, object);
  tweens_.push_back(std::move(t));
}

void TweenSystem::begin(Tween& t, engine::SceneObject& o) {
  engine::Vec3 v = read(t, o);
  t.from = {v.x, v.y, v.z};
  t.begun = true;
  if (t.property != Property::Rotation) return;
  // Angles are read in [0, 360); the signed form keeps "to 0" from a small negative angle short.
  for (std::size_t i = 0; i < 3; ++i)
    if (t.target[i]) t.from[i] = signedAngle(t.from[i]);
}

engine::Vec3 TweenSystem::read(const Tween& t, engine::SceneObject& o) {
  const engine::Transform& tf = o.transform;
  switch (t.property) {
    case Property::Position:
      return t.isLocal ? tf.localPosition() : tf.position();
    case Property::Rotation:
      return t.isLocal ? tf.localEulerAngles() : tf.eulerAngles();
    case Property::Scale:
      return tf.localScale();
  }
  return {};
}

void TweenSystem::write(const Tween& t, engine::SceneObject& o, float eased) {
  // Rotation keeps the angles it began with on the axes not given: re-reading them each frame
  // could flip to another set of angles for the same rotation.
  engine::Vec3 now = read(t, o);
  std::array<float, 3> v =
      t.property == Property::Rotation ? t.from : std::array<float, 3>{now.x, now.y, now.z};
  for (std::size_t i = 0; i < 3; ++i)
    if (t.target[i]) v[i] = eased >= 1.0f ? *t.target[i] : engine::lerp(t.from[i], *t.target[i], eased);
  engine::Vec3 value{v[0], v[1], v[2]};
  engine::Transform& tf = o.transform;
  switch (t.property) {
    case Property::Position:
      t.isLocal ? tf.setLocalPosition(value) : tf.setPosition(value);
      break;
    case Property::Rotation:
      t.isLocal ? tf.setLocalEulerAngles(value) : tf.setEulerAngles(value);
      break;
    case Property::Scale:
      tf.setLocalScale(value);
      break;
  }
}

void TweenSystem::afterUpdate(engine::Engine& engine) {
  std::vector<Completion> completions;
  for (Tween& t : tweens_) {
    engine::SceneObject* o = t.object.get();
    if (!o) t.alive = false;  // its object is gone: nothing to finish, nobody to tell
    if (!t.alive) continue;
    double now = clockOf(engine.time(), t.unscaled);
    if (now + kTimeEpsilon < t.beginAt) continue;
    if (!t.begun) begin(t, *o);
    if (t.loop == LoopType::None && now + kTimeEpsilon >= t.endAt) {
      write(t, *o, 1.0f);
      t.alive = false;
      if (!t.onComplete.empty()) completions.push_back({t.completeTarget, t.onComplete});
      continue;
    }
    double cycles = (now - t.beginAt) / t.duration;
    if (cycles <= 0.0) continue;
    double phase = t.loop == LoopType::PingPong ? std::fmod(cycles, 2.0) : std::fmod(cycles, 1.0);
    if (phase > 1.0) phase = 2.0 - phase;
    write(t, *o, evaluate(t.ease, static_cast<float>(phase)));
  }
  std::erase_if(tweens_, [](const Tween& t) { return !t.alive; });
  // Handlers may start and stop tweens; every tween of this frame has already been written.
  for (Completion& c : completions)
    if (engine::SceneObject* target = c.target.get()) engine.registry().send(*target, c.op);
}

void TweenSystem::stop(const engine::SceneObject& object) {
  for (Tween& t : tweens_)
    if (t.object.get() == &object) t.alive = false;
}

void TweenSystem::stopAll() {
  for (Tween& t : tweens_) t.alive = false;
}

bool TweenSystem::isTweening(const engine::SceneObject& object) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [&](const Tween& t) { return t.alive && t.object.get() == &object; });
}

std::size_t TweenSystem::running() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.alive; }));
}

TweenSystem& addTweens(engine::Engine& engine) {
  if (auto* existing = engine.service<TweenSystem>()) return *existing;
  return engine.addService(std::make_unique<TweenSystem>());
}

}  // namespace tween

// Animator parameters and states.
#include "platform/engine/anim/Animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace engine {

// Reads states from JSON, keeps the parameters the game sets by name, and moves the current state
// on once a frame. Setters add a parameter on first use; getters only look it up. play() changes
// the state and its time in run_. onLateUpdate() first steps the clip player, which chooses clips
// from the parameters and not from the state, then advances the state's own time.
void FieldCodec<AnimatorState>::read(AnimatorState& v, const nlohmann::json& j, FieldContext& c) {
  if (!j.is_object()) c.fail("expected a state { \"name\": ..., \"length\": ..., \"loop\": ... }");
  v = {};
  for (const auto& [key, value] : j.items()) {
    if (key == "name")
      FieldCodec<std::string>::read(v.name, value, c);
    else if (key == "length")
      FieldCodec<float>::read(v.length, value, c);
    else if (key == "loop")
      FieldCodec<bool>::read(v.loop, value, c);
    else
      c.fail("a state has no field \"" + key + "\"");
  }
  if (v.name.empty()) c.fail("a state needs a name");
  // Negated so that NaN fails as well; onLateUpdate() divides by this length.
  if (!(v.length > 0)) c.fail("state \"" + v.name + "\" needs a length above 0");
}

std::string FieldCodec<AnimatorState>::text(const AnimatorState& v) {
  return v.name + " (" + formatFloat(v.length) + (v.loop ? " s, loop)" : " s)");
}

void Animator::describe(Describe<Animator>& d) {
  d.field("states", &Animator::states)
      .field("clips", &Animator::clips)
      .field("speed", &Animator::speed)
      .field("applyRootMotion", &Animator::applyRootMotion)
      .op("play", static_cast<void (Animator::*)(const std::string&)>(&Animator::play))
      .op("setTrigger", &Animator::setTrigger)
      .op("resetTrigger", &Animator::resetTrigger);
}

template <class List>
static auto* findIn(List& parameters, const std::string& name) {
  for (auto& p : parameters)
    if (p.name == name) return &p;
  // The cast gives null the same pointer type as the return above, const or not. front() is not
  // run inside decltype, so an empty list is fine.
  return static_cast<decltype(&parameters.front())>(nullptr);
}

const Animator::Parameter* Animator::parameter(const std::string& name) const {
  return findIn(run_.parameters, name);
}

// The reference holds only until a later new name makes the list outgrow its room, so callers use
// it at once.
Animator::Parameter& Animator::parameter(const std::string& name) {
  if (Parameter* p = findIn(run_.parameters, name)) return *p;
  if (run_.parameters.empty()) run_.parameters.reserve(kParametersKept);
  return run_.parameters.emplace_back(Parameter{name});
}

void Animator::setBool(const std::string& name, bool value) { parameter(name).boolValue = value; }
void Animator::setFloat(const std::string& name, float value) { parameter(name).floatValue = value; }
void Animator::setInteger(const std::string& name, int value) { parameter(name).intValue = value; }

void Animator::setTrigger(const std::string& name) {
  Parameter& p = parameter(name);
  p.triggerSet = true;
  // ClipPlayer watches this count, not the flag, so a trigger set again without a reset can still
  // start its clip.
  ++p.triggerCount;
}

void Animator::resetTrigger(const std::string& name) {
  // A name never set is not added. The count stays as it is, so a reset does not call back a clip
  // the trigger is due to start.
  if (Parameter* p = findIn(run_.parameters, name)) p->triggerSet = false;
}

// A parameter's value of one kind; false or 0 for a name never set.
template <auto Field>
static auto valueOf(const Animator::Parameter* p) {
  return p ? p->*Field : decltype(p->*Field){};
}

bool Animator::getBool(const std::string& name) const {
  return valueOf<&Parameter::boolValue>(parameter(name));
}
float Animator::getFloat(const std::string& name) const {
  return valueOf<&Parameter::floatValue>(parameter(name));
}
int Animator::getInteger(const std::string& name) const {
  return valueOf<&Parameter::intValue>(parameter(name));
}
bool Animator::getTrigger(const std::string& name) const {
  return valueOf<&Parameter::triggerSet>(parameter(name));
}
int Animator::triggerCount(const std::string& name) const {
  return valueOf<&Parameter::triggerCount>(parameter(name));
}

const AnimatorState* Animator::find(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::play(const std::string& state, float normalizedTime) {
  const AnimatorState* s = find(state);
  if (!s) {
    if (run_.unknownStates.insert(state).second)
      engine().log().info("Animator on " + object().name + " has no state \"" + state + "\"");
    return;
  }
  // Playing the current state again restarts it. A start at 1.5 stays 1.5 in a looping state,
  // halfway through its second pass, and becomes 1 in one that doesn't loop.
  run_.state = s->name;
  run_.normalizedTime = s->loop ? std::max(0.0f, normalizedTime) : clamp01(normalizedTime);
}

const std::string& Animator::currentState() const {
  static const std::string none;
  if (!run_.state.empty()) return run_.state;
  return states.empty() ? none : states.front().name;
}

void Animator::onLateUpdate() {
  // Comes before the state lookup, so clips play even with no states configured.
  if (!clips.empty()) run_.player.step(*this, time().deltaTime * speed);
  const AnimatorState* s = find(currentState());
  if (!s) return;
  run_.state = s->name;
  // With a 0.1 s frame, speed 2 and length 0.4 the state moves on by 0.5. A negative speed runs it
  // back, and it stops at 0 even when looping.
  float t = run_.normalizedTime + time().deltaTime * speed / s->length;
  run_.normalizedTime = s->loop ? std::max(0.0f, t) : clamp01(t);
}

}  // namespace engine

// An animated object's named states and parameters. The game drives it by play() and by parameters;
// there are no transitions between states, so a state changes only when something plays another.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/anim/ClipPlayer.h"
#include "platform/engine/anim/ClipRule.h"

namespace engine {

// Written { "name": "Fire", "length": 0.4, "loop": false }; loop is true when left out.
struct AnimatorState {
  std::string name;
  float length = 1;  // seconds at speed 1
  bool loop = true;
};

template <>
struct FieldCodec<AnimatorState> {
  static constexpr FieldKind kind = FieldKind::String;  // known by its name
  static void read(AnimatorState& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const AnimatorState& v);
  static void hash(const AnimatorState& v, Fnv& h) {
    h.text(v.name);
    h.values(v.length, v.loop);
  }
};

class Animator : public Component {
 public:
  // A name the game has set, with a value of each kind (the kinds it was never set as read false or 0).
  struct Parameter {
    std::string name;
    bool boolValue = false;
    float floatValue = 0;
    int intValue = 0;
    bool triggerSet = false;
    int triggerCount = 0;
  };
  // Parameters an animator has room for from the first one set; more are taken, making room then.
  static constexpr std::size_t kParametersKept = 24;

  std::vector<AnimatorState> states;  // it starts in the first
  // Parameters to the clips of the model drawn here (or below): empty when nothing is posed.
  std::vector<ClipRule> clips;
  float speed = 1;
  // The root's clip translation moves the object; off, clips play in place.
  bool applyRootMotion = false;

  static void describe(Describe<Animator>& d);

  void setBool(const std::string& name, bool value);
  void setFloat(const std::string& name, float value);
  void setInteger(const std::string& name, int value);
  // A trigger stays set until it is reset: nothing consumes it.
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  // Parameters never set read as false or 0.
  bool getBool(const std::string& name) const;
  float getFloat(const std::string& name) const;
  int getInteger(const std::string& name) const;
  bool getTrigger(const std::string& name) const;
  // How many times the trigger has been set.
  int triggerCount(const std::string& name) const;

  // Enters the state at a normalised time; an unknown state is logged once and nothing changes.
  void play(const std::string& state) { play(state, 0.0f); }
  void play(const std::string& state, float normalizedTime);

  // The first state until another is played; empty while no state is configured.
  const std::string& currentState() const;
  bool isInState(const std::string& state) const { return currentState() == state; }
  // Progress through the current state in lengths: a looping state counts its loops in the whole
  // part, a clamped one stops at 1.
  float normalizedTime() const { return run_.normalizedTime; }
  // The model clip the rules are playing; empty without rules or a model.
  const std::string& currentClip() const { return run_.player.clip(); }
  const ClipPlayer& clipPlayer() const { return run_.player; }

  // After every update, so a state played in this frame has advanced by the frame when it ends.
  void onLateUpdate() override;

 private:
  // Play-time state; a copy of the animator starts afresh in its first state.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = delete;
    std::string state;
    float normalizedTime = 0;
    // Every name set so far, each with a value of every kind (unset ones read false or 0): a
    // handful, looked through in order, in a list made long enough as the animator is created.
    std::vector<Parameter> parameters;
    ClipPlayer player;
    std::unordered_set<std::string> unknownStates;  // logged already
  };

  const AnimatorState* find(const std::string& name) const;
  const Parameter* parameter(const std::string& name) const;
  Parameter& parameter(const std::string& name);

  Run run_;
};

}  // namespace engine

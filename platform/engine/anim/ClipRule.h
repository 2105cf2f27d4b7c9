// Which clip of a model plays while an animator parameter is on, and how it takes over.
#pragma once

#include <string>

#include "platform/engine/FieldCodec.h"

namespace engine {

// Written { "when": "dead", "clip": "dead", "priority": 10, "loop": false, "fade": 0.3 }. `when` is a
// parameter: a bool that is true, an int or float above `above`, or a trigger, which plays its clip
// once from each set. A rule with no `when` always holds: the clip at rest. The holding rule of the
// highest priority plays (the first listed among equals); a trigger's clip plays over rules of no
// higher priority until it ends.
//
// A rule with a `mask` names a joint: its clip poses only that joint and the joints below it (an
// upper body's aim over the legs' walk). The rules of one mask are chosen among themselves as above
// and play over the whole body's clip while they outrank it; when none does, that part of the body
// fades back to the whole body's clip.
struct ClipRule {
  std::string when;
  std::string clip;
  int priority = 0;
  bool loop = true;
  float fade = 0.2f;  // seconds of cross-fade from the clip before
  float above = 0;
  std::string mask;  // empty: the whole body
};

template <>
struct FieldCodec<ClipRule> {
  static constexpr FieldKind kind = FieldKind::String;  // known by its clip
  static void read(ClipRule& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const ClipRule& v);
  static void hash(const ClipRule& v, Fnv& h);
};

}  // namespace engine

// Reading clip rules from scene files.
#include "platform/engine/anim/ClipRule.h"

#include <nlohmann/json.hpp>

namespace engine {

// Turns clip rules from JSON into ClipRule values, and gives a rule its hash and a one-line text.
// read() starts from the defaults, so a key left out keeps its default, and it reports an unknown
// key or a missing clip as a failure. A field added to the rule needs a branch in read() and a
// place in hash().
void FieldCodec<ClipRule>::read(ClipRule& v, const nlohmann::json& j, FieldContext& c) {
  if (!j.is_object()) c.fail("expected a clip rule { \"when\": ..., \"clip\": ..., \"priority\": ... }");
  v = {};
  for (const auto& [key, value] : j.items()) {
    if (key == "when")
      FieldCodec<std::string>::read(v.when, value, c);
    else if (key == "clip")
      FieldCodec<std::string>::read(v.clip, value, c);
    else if (key == "priority")
      FieldCodec<int>::read(v.priority, value, c);
    else if (key == "loop")
      FieldCodec<bool>::read(v.loop, value, c);
    else if (key == "fade")
      FieldCodec<float>::read(v.fade, value, c);
    else if (key == "above")
      FieldCodec<float>::read(v.above, value, c);
    else if (key == "mask")
      FieldCodec<std::string>::read(v.mask, value, c);
    else
      c.fail("a clip rule has no field \"" + key + "\"");
  }
  if (v.clip.empty()) c.fail("a clip rule needs a clip");
  // Negated so that NaN is refused along with negative fades.
  if (!(v.fade >= 0)) c.fail("clip rule \"" + v.clip + "\" needs a fade of 0 or more");
}

void FieldCodec<ClipRule>::hash(const ClipRule& v, Fnv& h) {
  h.text(v.when);
  h.text(v.clip);
  h.values(v.priority, v.loop, v.fade, v.above);
  h.text(v.mask);
}

std::string FieldCodec<ClipRule>::text(const ClipRule& v) {
  // A rule with when "run", clip "Run" and mask "Spine" gives "run -> Run on Spine".
  return (v.when.empty() ? std::string("always") : v.when) + " -> " + v.clip + (v.mask.empty() ? "" : " on " + v.mask);
}

}  // namespace engine

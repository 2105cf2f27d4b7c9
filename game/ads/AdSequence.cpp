// Reading ad sequences from scene files and content.
#include "game/ads/AdSequence.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Registry.h"

// Turns a JSON object into an AdSequence and writes one back as readable text, handing the members
// to the codecs of their own types. The rotation state, count and isFirst, has no key here, so
// naming either one in content is reported as an unknown key.
void engine::FieldCodec<game::AdSequence>::read(game::AdSequence& v, const nlohmann::json& j,
                                                FieldContext& c) {
  if (!j.is_object()) c.fail("expected an ad sequence object");
  // Drops whatever v held before, so keys left out fall back to the struct's defaults:
  // {"skipFirst": false} alone gives an empty rotation with EMPTY as its failOver.
  v = game::AdSequence{};
  for (const auto& [key, value] : j.items()) {
    if (key == "adSequence")
      FieldCodec<std::vector<game::AdNetwork>>::read(v.adSequence, value, c);
    else if (key == "failOver")
      FieldCodec<game::AdNetwork>::read(v.failOver, value, c);
    else if (key == "skipFirst")
      FieldCodec<bool>::read(v.skipFirst, value, c);
    else
      c.fail("unknown key '" + key + "' in an ad sequence");
  }
}

std::string engine::FieldCodec<game::AdSequence>::text(const game::AdSequence& v) {
  return "{adSequence: " + FieldCodec<std::vector<game::AdNetwork>>::text(v.adSequence) +
         ", failOver: " + game::adNetworkName(v.failOver) +
         ", skipFirst: " + (v.skipFirst ? "true" : "false") + "}";
}

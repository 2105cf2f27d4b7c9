// Named material colours and how scene files write them.
#include "platform/engine/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

// Keeps a material's named colours in a short list searched from the front, and reads, hashes and
// prints that list for scene files. setColor replaces an existing name in place, so names stay
// unique and the list keeps the order of first setting, which hash and text both follow.
void Material::setColor(const std::string& name, Color c) {
  auto it = std::find_if(colors_.begin(), colors_.end(), [&](const auto& e) { return e.first == name; });
  if (it != colors_.end())
    it->second = c;
  else
    colors_.emplace_back(name, c);
}

Color Material::getColor(const std::string& name) const {
  for (const auto& [n, c] : colors_)
    if (n == name) return c;
  return Color{};
}

bool Material::hasColor(const std::string& name) const {
  return std::any_of(colors_.begin(), colors_.end(), [&](const auto& e) { return e.first == name; });
}

void FieldCodec<Material>::read(Material& v, const nlohmann::json& j, FieldContext& c) {
  if (!j.is_object()) c.fail("expected a material: { \"_Color\": colour, ... }");
  // Colours held before the read are dropped, not merged.
  v = {};
  for (const auto& [name, value] : j.items()) {
    Color colour;
    FieldCodec<Color>::read(colour, value, c);
    v.setColor(name, colour);
  }
}

void FieldCodec<Material>::hash(const Material& v, Fnv& h) {
  h.value(v.colors().size());
  for (const auto& [name, colour] : v.colors()) {
    h.text(name);
    h.value(colour);
  }
}

std::string FieldCodec<Material>::text(const Material& v) {
  // The opening brace makes the size 1, so separators start with the second colour.
  std::string out = "{";
  for (const auto& [name, colour] : v.colors())
    out.append(out.size() > 1 ? ", " : "").append(name).append(": ").append(FieldCodec<Color>::text(colour));
  return out + "}";
}

}  // namespace engine

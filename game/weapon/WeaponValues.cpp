// Reading and writing the weapon's own value kinds.
#include "game/weapon/WeaponValues.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Registry.h"

namespace engine {

// Reads and prints the two composite values by handing each part to the engine's codec for that
// part's type. Both readers fetch their members through one lookup, which reports a non-object or
// an absent key to the field context before the access.
static const nlohmann::json& member(const nlohmann::json& j, const char* name, FieldContext& c) {
  if (!j.is_object() || !j.contains(name)) c.fail(std::string("expected an object with \"") + name + "\"");
  return j.at(name);
}

void FieldCodec<game::Ray>::read(game::Ray& v, const nlohmann::json& j, FieldContext& c) {
  FieldCodec<Vec3>::read(v.origin, member(j, "origin", c), c);
  FieldCodec<Vec3>::read(v.direction, member(j, "direction", c), c);
}

std::string FieldCodec<game::Ray>::text(const game::Ray& v) {
  return "{origin " + FieldCodec<Vec3>::text(v.origin) + ", direction " +
         FieldCodec<Vec3>::text(v.direction) + "}";
}

void FieldCodec<game::MaterialSlot>::read(game::MaterialSlot& v, const nlohmann::json& j, FieldContext& c) {
  FieldCodec<Ref<ShapeRenderer>>::read(v.renderer, member(j, "renderer", c), c);
  int index = 0;
  FieldCodec<int>::read(index, member(j, "index", c), c);
  // The sign is checked while the index is still an int, since -1 converted to std::size_t would
  // become a huge index. The upper bound is left to MaterialSlot::get.
  if (index < 0) c.fail("a material index is 0 or more");
  v.index = static_cast<std::size_t>(index);
}

std::string FieldCodec<game::MaterialSlot>::text(const game::MaterialSlot& v) {
  return FieldCodec<Ref<ShapeRenderer>>::text(v.renderer) + "[" + std::to_string(v.index) + "]";
}

}  // namespace engine

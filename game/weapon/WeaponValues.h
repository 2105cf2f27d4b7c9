// Value kinds of the weapon's fields that the engine has no field kind for: a ray, and one
// material of a renderer (materials live inside their renderer, so a weapon names them by place).
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/ShapeRenderer.h"

namespace game {

struct Ray {
  engine::Vec3 origin;
  engine::Vec3 direction;
  engine::Vec3 at(float distance) const { return origin + direction * distance; }
};

struct MaterialSlot {
  engine::Ref<engine::ShapeRenderer> renderer;
  std::size_t index = 0;
  // Null once the renderer is gone or has fewer materials.
  engine::Material* get() const {
    engine::ShapeRenderer* r = renderer.get();
    return r && index < r->materials.size() ? &r->materials[index] : nullptr;
  }
};

}  // namespace game

namespace engine {

// Written { "origin": [x, y, z], "direction": [x, y, z] }.
template <>
struct FieldCodec<game::Ray> {
  static constexpr FieldKind kind = FieldKind::Vec3;
  static void read(game::Ray& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const game::Ray& v);
};

// Written { "renderer": "#id:ShapeRenderer", "index": 0 }.
template <>
struct FieldCodec<game::MaterialSlot> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static void read(game::MaterialSlot& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const game::MaterialSlot& v);
  static void hash(const game::MaterialSlot& v, Fnv& h) {
    FieldCodec<Ref<ShapeRenderer>>::hash(v.renderer, h);
    h.value(v.index);
  }
  static void remap(game::MaterialSlot& v, const RemapTable& table) {
    FieldCodec<Ref<ShapeRenderer>>::remap(v.renderer, table);
  }
};

}  // namespace engine

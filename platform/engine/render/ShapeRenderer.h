// A simple shaded shape the presenter draws at its object's transform, with its materials.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/NamedEnumCodec.h"

namespace engine {

// Written "box", "sphere", "capsule", "cylinder", "plane", "quad" or "sprite"; each is one unit across.
// A sprite is a soft round glow that always faces the eye (flashes, smoke puffs, lamp halos).
enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Sprite };
inline constexpr std::array<std::string_view, 7> kShapeNames = {"box",  "sphere", "capsule", "cylinder",
                                                                "plane", "quad",   "sprite"};
template <>
struct FieldCodec<Shape> : NamedEnumCodec<Shape, kShapeNames> {};

class ShapeRenderer : public Component {
 public:
  Shape shape = Shape::Box;
  Color color;
  std::vector<Material> materials;

  static void describe(Describe<ShapeRenderer>& d);

  // The first material; one is added when there is none, so effects can always colour it.
  Material& material();
  // What the presenter fills the shape with: the first material's "_Color" (else `color`), times its
  // "_TintColor" when it has one.
  Color drawColor() const;
  // The light the surface gives off whatever lights it (lit windows, lamp bulbs, a muzzle flash): the
  // first material's "_EmissionColor" times the draw colour's alpha; black without one.
  Color emission() const;
};

}  // namespace engine

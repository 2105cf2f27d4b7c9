// A light the presenter shades the scene with: point, spot or directional.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/render/NamedEnumCodec.h"

namespace engine {

// Written "point", "spot" or "directional".
enum class LightType { Point, Spot, Directional };
inline constexpr std::array<std::string_view, 3> kLightTypeNames = {"point", "spot", "directional"};
template <>
struct FieldCodec<LightType> : NamedEnumCodec<LightType, kLightTypeNames> {};

class Light : public Component {
 public:
  LightType type = LightType::Point;
  float intensity = 1;
  float range = 10;      // point and spot lights fade out to nothing here
  float spotAngle = 30;  // degrees across a spot light's cone
  bool shadows = false;  // a directional light that casts shadows (the sun or the moon)
  Color color;

  static void describe(Describe<Light>& d);
};

}  // namespace engine

// A surface's named colours ("_Color", "_TintColor"), as renderers carry them and effects change them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"

namespace engine {

class Material {
 public:
  void setColor(const std::string& name, Color c);
  // White when the material has no colour of that name.
  Color getColor(const std::string& name) const;
  bool hasColor(const std::string& name) const;
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

 private:
  std::vector<std::pair<std::string, Color>> colors_;  // few, in the order they were set
};

// Written { "_Color": [1, 0, 0], "_TintColor": "#ffffff80" }.
template <>
struct FieldCodec<Material> {
  static constexpr FieldKind kind = FieldKind::Colour;  // a set of named colours
  static void read(Material& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const Material& v);
  static void hash(const Material& v, Fnv& h);
};

}  // namespace engine

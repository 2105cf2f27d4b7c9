// A text label: what it says, its colour, size and alignment.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/render/NamedEnumCodec.h"

namespace engine {

// Written in scene files by name.
enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

inline constexpr std::array<std::string_view, 9> kTextAlignNames = {
    "topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"};
template <>
struct FieldCodec<TextAlign> : NamedEnumCodec<TextAlign, kTextAlignNames> {};

class Text : public Component {
 public:
  std::string text;
  Color color{0, 0, 0, 1};
  int fontSize = 14;
  TextAlign alignment = TextAlign::Center;
  // Labels let pointers through to what lies beneath (a button's label passes the press on to it).
  bool raycastTarget = false;

  static void describe(Describe<Text>& d);
};

}  // namespace engine

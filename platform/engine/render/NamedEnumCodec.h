// Enum fields that scene files write by name ("sphere", "spot"), for the engine's drawable and audio types.
#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/FieldCodec.h"

namespace engine {

// Sets `index` to the position of the name `j` holds among `names`; anything else ends the load
// naming every choice.
void readEnumIndex(const nlohmann::json& j, std::span<const std::string_view> names, FieldContext& c,
                   std::size_t& index);

// `Names` lists the enum's values by name in their order from 0.
template <class E, const auto& Names>
struct NamedEnumCodec {
  static constexpr FieldKind kind = FieldKind::Enum;
  static void read(E& v, const nlohmann::json& j, FieldContext& c) {
    std::size_t index = 0;
    readEnumIndex(j, Names, c, index);
    v = static_cast<E>(index);
  }
  static std::string text(const E& v) { return std::string(Names[static_cast<std::size_t>(v)]); }
  static void hash(const E& v, Fnv& h) { h.value(static_cast<int>(v)); }
};

}  // namespace engine

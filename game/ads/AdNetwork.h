// The networks an ad sequence can name, and how scene files and content write them.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/FieldCodec.h"

namespace game {

enum class AdNetwork : std::int32_t {
  EMPTY = -1,
  ADMOBINTERSTITIAL = 0,
  CHARTBOOST = 1,
  ENGINEADS = 2,
  FACEBOOKINTERSTITIAL = 3,
  ADMOBREWARDEDVIDEO = 4,
  ENGINEADSREWARDEDVIDEO = 5,
  CHARTBOOSTREWARDEDVIDEO = 6,
  FACEBOOKREWARDEDVIDEO = 7,
};

// The enumerator's name ("ADMOBINTERSTITIAL"); any other value as its number.
std::string adNetworkName(AdNetwork network);
std::optional<AdNetwork> adNetworkNamed(std::string_view name);

}  // namespace game

// Written by name ("CHARTBOOST") or by number.
template <>
struct engine::FieldCodec<game::AdNetwork> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static void read(game::AdNetwork& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const game::AdNetwork& v) { return game::adNetworkName(v); }
};

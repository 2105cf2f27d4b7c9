// Names of the ad networks a sequence can name.
#include "game/ads/AdNetwork.h"

#include <array>
#include <nlohmann/json.hpp>

namespace game {

namespace {
// Converts ad networks between enumerator, name and the form used in content. The table is indexed
// by distance from EMPTY, so its order must match consecutive enumerators: entry 2, CHARTBOOST,
// stands for EMPTY plus 2.
constexpr std::array<std::string_view, 9> kNames{"EMPTY",
                                                 "ADMOBINTERSTITIAL",
                                                 "CHARTBOOST",
                                                 "ENGINEADS",
                                                 "FACEBOOKINTERSTITIAL",
                                                 "ADMOBREWARDEDVIDEO",
                                                 "ENGINEADSREWARDEDVIDEO",
                                                 "CHARTBOOSTREWARDEDVIDEO",
                                                 "FACEBOOKREWARDEDVIDEO"};
constexpr int kFirst = static_cast<int>(AdNetwork::EMPTY);
}  // namespace

// A number outside the table is returned as digits, so logging an unknown network still works.
std::string adNetworkName(AdNetwork network) {
  int index = static_cast<int>(network) - kFirst;
  if (index < 0 || index >= static_cast<int>(kNames.size())) return std::to_string(static_cast<int>(network));
  return std::string(kNames[static_cast<std::size_t>(index)]);
}

// The match is exact, including case; an unknown name gives nullopt.
std::optional<AdNetwork> adNetworkNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<AdNetwork>(static_cast<int>(i) + kFirst);
  return std::nullopt;
}

}  // namespace game

void engine::FieldCodec<game::AdNetwork>::read(game::AdNetwork& v, const nlohmann::json& j, FieldContext& c) {
  if (j.is_string()) {
    auto named = game::adNetworkNamed(j.get<std::string>());
    // The next line dereferences the result, so it relies on fail not returning.
    if (!named) c.fail("unknown ad network '" + j.get<std::string>() + "'");
    v = *named;
    return;
  }
  // Numbers are taken without a check against the table, so other code must cope with values that
  // have no name.
  int number = 0;
  FieldCodec<int>::read(number, j, c);
  v = static_cast<game::AdNetwork>(number);
}

// Names of networks, ad kinds and viewer outcomes as the content writes them.
#include "platform/adsdk/AdTypes.h"

#include <array>

namespace adsdk {

namespace {

// Converts enums to their content names and back through tables indexed by the enum's value. The
// order of each table must therefore follow its enum, or both directions give wrong answers.
constexpr std::array<std::string_view, kNetworkCount> kNetworkNames{"admob", "chartboost", "facebook",
                                                                    "engineads"};
constexpr std::array<std::string_view, kAdKindCount> kKindNames{"banner", "interstitial", "rewarded"};
constexpr std::array<std::string_view, 3> kOutcomeNames{"failed", "skipped", "finished"};

template <class E, std::size_t N>
std::optional<E> named(const std::array<std::string_view, N>& names, std::string_view name) {
  // The position of an exact, case-sensitive match becomes the enum value: "skipped" is found at
  // 1, which is ViewOutcome::Skipped, while "Skipped" gives nullopt.
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

// The index is not range-checked, so the value must be one of the declared enumerators.
std::string_view networkName(Network network) { return kNetworkNames[static_cast<std::size_t>(network)]; }
std::string_view kindName(AdKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }
std::optional<Network> networkNamed(std::string_view name) { return named<Network>(kNetworkNames, name); }
std::optional<AdKind> kindNamed(std::string_view name) { return named<AdKind>(kKindNames, name); }
std::optional<ViewOutcome> viewOutcomeNamed(std::string_view name) {
  return named<ViewOutcome>(kOutcomeNames, name);
}

}  // namespace adsdk

// The vocabulary the ad network stand-ins share: which network, which kind of ad, banner formats
// and anchors, a viewer's outcome, load requests and load errors.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace adsdk {

enum class Network { Admob, Chartboost, Facebook, EngineAds };
enum class AdKind { Banner, Interstitial, Rewarded };
inline constexpr int kNetworkCount = 4;
inline constexpr int kAdKindCount = 3;

// Lower-case names as content/ads.json writes them ("admob", "engineads"; "banner", "rewarded").
std::string_view networkName(Network network);
std::string_view kindName(AdKind kind);
std::optional<Network> networkNamed(std::string_view name);
std::optional<AdKind> kindNamed(std::string_view name);

// The standard banner formats of the ad-unit network.
enum class BannerFormat { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
// Where a banner sits on the screen.
enum class BannerAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// How a viewer left a rewarded ad.
enum class ViewOutcome { Failed, Skipped, Finished };
std::optional<ViewOutcome> viewOutcomeNamed(std::string_view name);

// What a load asks for beyond the ad unit: extra key/value parameters.
struct LoadRequest {
  std::map<std::string, std::string> extras;
};

struct LoadError {
  std::string message;
  // The error as one line of text.
  std::string text() const { return "LoadError: " + message; }
};

}  // namespace adsdk

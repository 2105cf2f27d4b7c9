// How the stand-in networks answer: per network and ad kind, how many frames a load takes and a
// repeating pattern of fills and failures; how long a shown ad stays on screen.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/adsdk/AdTypes.h"

namespace adsdk {

struct LoadOutcome {
  bool fill = true;
  std::string message;  // the failure's message
};

struct PatternStep {
  LoadOutcome outcome;
  int times = 1;
};

struct KindBehaviour {
  int frames = 1;                                   // frames from the request to its answer
  std::vector<PatternStep> pattern{PatternStep{}};  // the loads' outcomes in turn, over and over
  bool click = false;                               // a shown ad is clicked
  ViewOutcome outcome = ViewOutcome::Finished;      // how the viewer leaves a rewarded ad
};

class AdBehaviour {
 public:
  // Reads the "networks" section of content/ads.json; throws std::runtime_error naming the entry at
  // fault. Kinds and networks it leaves out keep the defaults: everything fills a frame after asking.
  static AdBehaviour fromJson(const nlohmann::json& section);

  const KindBehaviour& of(Network network, AdKind kind) const { return slot(network, kind).behaviour; }
  // Replaces one kind's behaviour; its pattern starts over.
  void set(Network network, AdKind kind, KindBehaviour behaviour);
  // The outcome of the next load of that network and kind.
  LoadOutcome nextLoad(Network network, AdKind kind);
  // Loads asked of that network and kind so far.
  int loadsRequested(Network network, AdKind kind) const { return slot(network, kind).loads; }

  float showSeconds = 3;            // unscaled seconds a full-screen ad stays up before it closes itself
  bool placementsSupported = true;  // the placement network runs on this device
  std::string rewardedPlacement = "rewardedVideo";  // the placement network's rewarded placement

 private:
  struct Slot {
    KindBehaviour behaviour;
    std::size_t step = 0;
    int usedOfStep = 0;
    int loads = 0;
  };
  Slot& slot(Network network, AdKind kind) {
    return slots_[static_cast<std::size_t>(network) * kAdKindCount + static_cast<std::size_t>(kind)];
  }
  const Slot& slot(Network network, AdKind kind) const {
    return slots_[static_cast<std::size_t>(network) * kAdKindCount + static_cast<std::size_t>(kind)];
  }
  std::array<Slot, kNetworkCount * kAdKindCount> slots_;
};

}  // namespace adsdk

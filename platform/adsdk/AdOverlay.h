// Full-screen ads on show: the modal layer the presenter draws over the game. Each closes by
// itself after its time on screen (unscaled time, so a paused game still gets it back), or earlier
// when the player closes it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/adsdk/AdTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace adsdk {

struct ShownAd {
  Network network;
  AdKind kind;
  double closesAt;  // unscaled time
  std::weak_ptr<char> owner;
  std::function<void()> onClose;
  std::function<void()> onActivityDestroyed;
};

class AdOverlay {
 public:
  AdOverlay(const engine::Time& time, engine::Log& log) : time_(time), log_(log) {}

  void open(const engine::Trackable& owner, Network network, AdKind kind, float seconds,
            std::function<void()> onClose, std::function<void()> onActivityDestroyed = {});
  bool showing() const { return !shown_.empty(); }
  // The ad on top, which the presenter draws; null when none is up.
  const ShownAd* top() const { return shown_.empty() ? nullptr : &shown_.back(); }
  // The player closed the ad on top.
  void closeTop();
  // Closes every ad whose time is up.
  void closeDue();
  // The application's screen went away with ads still up: none of them closes normally.
  void destroyActivity();

 private:
  void close(ShownAd ad);
  const engine::Time& time_;
  engine::Log& log_;
  std::vector<ShownAd> shown_;
};

}  // namespace adsdk

// Delivering the stand-in networks' events in the order they were posted.
#include "platform/adsdk/AdEventQueue.h"

#include <algorithm>

namespace adsdk {

void AdEventQueue::post(const engine::Trackable& sender, int frames, std::function<void()> event) {
  entries_.push_back(Entry{time_.frameCount + std::max(frames, 0), sender.lifeToken(), std::move(event)});
}

void AdEventQueue::deliverDue() {
  std::vector<Entry> due, waiting;
  for (Entry& e : entries_) (e.due <= time_.frameCount ? due : waiting).push_back(std::move(e));
  entries_ = std::move(waiting);
  // The sender is checked just before each event: an earlier one may have destroyed it.
  for (Entry& e : due)
    if (!e.sender.expired()) e.event();
}

}  // namespace adsdk

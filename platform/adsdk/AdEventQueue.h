// Events of the stand-in networks wait here until their frame comes, so an answer never arrives
// inside the call that asked for it. An event whose sender is gone by then is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"

namespace adsdk {

class AdEventQueue {
 public:
  explicit AdEventQueue(const engine::Time& time) : time_(time) {}

  // Delivered at the end of the frame `frames` frames from the current one (0: this frame's end,
  // or the next frame's when no frame is running).
  void post(const engine::Trackable& sender, int frames, std::function<void()> event);
  // Posts a call of one handler slot of `events`. The slot is read when the event is delivered, so a
  // handler set after the post still hears it, and copied first, since a handler may destroy the
  // sender and its slots with it.
  template <class Events, class Slot, class... Args>
  void postEvent(const engine::Trackable& sender, int frames, Events& events, Slot Events::*slot,
                 Args... args) {
    post(sender, frames, [&events, slot, args...] {
      if (Slot handler = events.*slot) handler(args...);
    });
  }
  // Runs the events that are due; events they post wait for a later delivery.
  void deliverDue();
  std::size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    std::int64_t due;
    std::weak_ptr<char> sender;
    std::function<void()> event;
  };
  const engine::Time& time_;
  std::vector<Entry> entries_;
};

}  // namespace adsdk

// The bounded record and its listeners.
#include "platform/engine/History.h"

#include <algorithm>

namespace engine {

// Hands each new entry to the listeners first, then stores it, dropping the oldest once `keep_`
// entries are held, so a search sees only what is still stored.
void History::add(std::string entry) {
  for (auto& [handle, listener] : listeners_) listener(entry);
  if (entries_.size() == keep_) entries_.pop_front();
  entries_.push_back(std::move(entry));
}

bool History::contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const std::string& e) { return e.find(text) != std::string::npos; });
}

std::size_t History::listen(Listener listener) {
  listeners_.emplace_back(nextHandle_, std::move(listener));
  // Handles count up from 1 and are not reused, so a stale one given to `unlisten` removes
  // nothing.
  return nextHandle_++;
}

void History::unlisten(std::size_t handle) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first == handle; });
}

}  // namespace engine

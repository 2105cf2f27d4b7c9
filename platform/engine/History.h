// A record kept for tests and scripts (log lines, analytics events, opened links) that keeps only the
// latest entries, so a long session stays small; listeners hear every entry as it arrives.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class History {
 public:
  using Listener = std::function<void(const std::string&)>;

  explicit History(std::size_t keep) : keep_(keep) {}

  void add(std::string entry);
  const std::deque<std::string>& entries() const { return entries_; }
  // Among the entries kept.
  bool contains(std::string_view text) const;

  // Returns a handle for `unlisten`. Listeners must not add or remove listeners.
  std::size_t listen(Listener listener);
  void unlisten(std::size_t handle);

 private:
  std::size_t keep_;
  std::deque<std::string> entries_;
  std::vector<std::pair<std::size_t, Listener>> listeners_;
  std::size_t nextHandle_ = 1;
};

}  // namespace engine

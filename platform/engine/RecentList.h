// The latest entries of a record kept for tests and tools, at most `Limit` of them: a ring whose
// slots are written over in place, so a record made every frame reuses its storage (and the
// strings inside it) instead of allocating.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class T, std::size_t Limit>
class RecentList {
 public:
  static_assert(Limit > 0);

  // The slot for a new entry: a fresh one until the list is full (the storage grows as a vector
  // does, so a list that stays short stays small), then the oldest one, which the caller overwrites
  // field by field.
  T& next() {
    if (slots_.size() < Limit) return slots_.emplace_back();
    T& slot = slots_[oldest_];
    oldest_ = (oldest_ + 1) % Limit;
    return slot;
  }

  // Room for all `Limit` entries at once, for a list that must not allocate once it runs.
  void reserve() { slots_.reserve(Limit); }

  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  // 0 is the oldest.
  const T& operator[](std::size_t i) const { return slots_[(oldest_ + i) % slots_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size() - 1]; }

  class Iterator {
   public:
    Iterator(const RecentList* list, std::size_t i) : list_(list), i_(i) {}
    const T& operator*() const { return (*list_)[i_]; }
    const T* operator->() const { return &(*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    friend bool operator==(const Iterator&, const Iterator&) = default;

   private:
    const RecentList* list_;
    std::size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::vector<T> slots_;
  std::size_t oldest_ = 0;
};

}  // namespace engine

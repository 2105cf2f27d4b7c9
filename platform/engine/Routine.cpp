// The pool of routine frames: freed frames are kept by size class, a few of each, for the next routine.
#include "platform/engine/Routine.h"

#include <array>
#include <new>
#include <vector>

namespace engine {

namespace {

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
constexpr std::size_t kKeepPerClass = 64;

struct FramePool {
  std::array<std::vector<void*>, kClasses> free;
  ~FramePool() {
    for (auto& list : free)
      for (void* p : list) ::operator delete(p);
  }
};

FramePool& pool() {
  thread_local FramePool p;
  return p;
}

std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = classOf(size);
  if (c < kClasses) {
    auto& list = pool().free[c];
    if (!list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    return ::operator new(c * kClassBytes);
  }
  return ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  std::size_t c = classOf(size);
  if (c < kClasses) {
    auto& list = pool().free[c];
    if (list.size() < kKeepPerClass) {
      try {
        if (list.capacity() == 0) list.reserve(kKeepPerClass);  // the one allocation of the class
        list.push_back(frame);
        return;
      } catch (const std::bad_alloc&) {
      }
    }
  }
  ::operator delete(frame);
}

}  // namespace engine

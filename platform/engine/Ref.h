// Weak handles to scene objects and components that read empty once the target is destroyed.
#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at. A copy is a new identity: refs to the original never
// reach the copy.
class Trackable {
 public:
  Trackable() : life_(std::make_shared<char>(0)) {}
  Trackable(const Trackable&) : life_(std::make_shared<char>(0)) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() = default;

  std::weak_ptr<char> lifeToken() const { return life_; }
  bool alive() const { return life_ != nullptr; }

 protected:
  // From here on every Ref to this reads empty; the memory may live on until the frame ends.
  void markDestroyed() { life_.reset(); }

 private:
  std::shared_ptr<char> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->lifeToken();
  }
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine

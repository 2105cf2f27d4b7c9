// A button: when interactable, a click runs its bound operations and then its code listeners.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/OpBinding.h"
#include "platform/engine/ui/PointerHandler.h"

namespace engine {

class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  std::vector<OpBinding> onClick;

  Button() = default;
  // A copy takes the scene's bindings; listeners belong to the code that added them.
  Button(const Button& o)
      : Component(o), PointerHandler(o), interactable(o.interactable), onClick(o.onClick) {}

  // Runs while `owner` lives; a destroyed owner's listener is dropped.
  void addListener(Component& owner, std::function<void()> listener);
  // Runs the bindings, then the listeners (whether or not the button is interactable: callers check).
  void press();

  // A press released over the button clicks it.
  void onPointerUp(const PointerEvent& e) override;

  static void describe(Describe<Button>& d);

 private:
  struct Listener {
    Ref<Component> owner;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
};

}  // namespace engine

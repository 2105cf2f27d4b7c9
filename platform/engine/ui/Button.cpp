// Button clicks: bound operations first, then code listeners.
#include "platform/engine/ui/Button.h"

#include "platform/engine/Registry.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Button::addListener(Component& owner, std::function<void()> listener) {
  listeners_.push_back({Ref<Component>(&owner), std::move(listener)});
}

void Button::press() {
  runBindings(onClick, *this);
  std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
  // A listener may add another; only those present now run.
  std::vector<Listener> now = listeners_;
  for (auto& l : now)
    if (l.owner) l.call();
}

void Button::onPointerUp(const PointerEvent& e) {
  if (!interactable || !isActiveAndEnabled()) return;
  auto* rt = get<RectTransform>();
  if (!rt || rt->screenRect().contains(e.position)) press();
}

void Button::describe(Describe<Button>& d) {
  d.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace engine

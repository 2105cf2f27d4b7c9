// Walking the canvases without building new lists.
#include "platform/desktop/UiWalk.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"

namespace desktop {

// The returned list is a member that the next call clears and refills, so read it before walking
// again.
const std::vector<UiElement>& UiWalk::walk(const engine::Engine& engine) {
  roots_.clear();
  elements_.clear();
  engine.forEach<engine::Canvas>([&](const engine::Canvas& canvas) {
    if (!canvas.enabled()) return;
    // Any canvas above counts, even a disabled one, so a canvas nested under a disabled one isn't
    // drawn.
    for (const engine::SceneObject* p = canvas.object().parent(); p; p = p->parent())
      if (p->get<engine::Canvas>()) return;  // nested: drawn with its parent's tree
    // The running count breaks ties, as std::sort isn't stable: orders 5, 0, 5 become (5,0),
    // (0,1), (5,2) and sort to 0, 5, 5 with the fives in visiting order.
    roots_.push_back({{canvas.sortOrder, roots_.size()}, &canvas.object()});
  });
  std::sort(roots_.begin(), roots_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [order, root] : roots_) visit(*root, engine::screenFrame(engine));
  return elements_;
}

void UiWalk::visit(engine::SceneObject& object, const engine::UiFrame& parent) {
  engine::UiFrame frame = engine::frameIn(object, parent);
  // Added before its children, so they are drawn over it.
  elements_.push_back({&object, frame});
  for (engine::SceneObject* child : object.transform.children()) {
    if (!child->activeSelf() || child->destroyQueued()) continue;
    if (auto* canvas = child->get<engine::Canvas>(); canvas && !canvas->enabled()) continue;
    visit(*child, frame);
  }
}

}  // namespace desktop

// Pointer routing over the canvases in draw order, focus and typing.
#include "platform/engine/ui/UiScreen.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"

namespace engine {

namespace {

// Turns pointer and typing input into calls on UI components. One walk over the canvases, parents
// before children, gives each object its frame in draw order, and a hit test keeps the last match,
// which is the one on top. A press finds a handler from the object hit and remembers it under the
// pointer's id; drags and the release go to that handler wherever the pointer has moved. After it,
// the registered global handlers hear the same event. Typed text goes to the focused field.
bool catchesPointers(const SceneObject& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) return true;
    if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget) return true;
    if (dynamic_cast<const PointerHandler*>(c.get())) return true;
  }
  return false;
}

// The first enabled pointer handler on the object or, failing that, on its parents.
Component* handlerFrom(SceneObject& hit) {
  // Catching a pointer and handling it are separate: an image inside a button is hit and the press
  // climbs to the button, while a plain panel with no handler above it just absorbs the press.
  for (SceneObject* o = &hit; o; o = o->parent())
    for (auto& c : o->components())
      if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
  return nullptr;
}

// Asked anew before each call, since a handler may have been destroyed or disabled since the
// press.
PointerHandler* live(const Ref<Component>& c) {
  return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c.get()) : nullptr;
}

void visitTree(SceneObject& o, const UiFrame& frame,
               const std::function<void(SceneObject&, const UiFrame&)>& visit) {
  visit(o, frame);
  // Walks a copy, so a visit that adds or removes children doesn't upset the loop.
  for (SceneObject* child : std::vector<SceneObject*>(o.transform.children())) {
    if (!child->activeSelf() || child->destroyQueued()) continue;
    // A disabled canvas hides everything beneath it, not just itself.
    if (auto* canvas = child->get<Canvas>(); canvas && !canvas->enabled()) continue;
    visitTree(*child, frameIn(*child, frame), visit);
  }
}

}  // namespace

UiScreen& UiScreen::of(Engine& engine) {
  if (auto* existing = engine.service<UiScreen>()) return *existing;
  return engine.addService(std::make_unique<UiScreen>(engine));
}

Vec2 UiScreen::sizeOf(const Engine& engine) {
  if (auto* screen = engine.service<UiScreen>())
    return {static_cast<float>(screen->width_), static_cast<float>(screen->height_)};
  // Before the service exists the default size holds; asking for the size doesn't create it.
  return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
}

void UiScreen::setSize(int width, int height) {
  // The listener hears the size as given, before the clamp: for 0 by 600 it gets 0, while the
  // width kept is 1.
  if (listener_) listener_->sizeSet(width, height);
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void UiScreen::forEachInDrawOrder(const std::function<void(SceneObject&, const UiFrame&)>& visit) const {
  std::vector<std::pair<int, SceneObject*>> roots;
  for (SceneObject* o : engine_->allObjects()) {
    auto* canvas = o->get<Canvas>();
    if (!canvas || !canvas->enabled() || !o->activeInHierarchy() || o->destroyQueued()) continue;
    bool nested = false;
    // A nested canvas is reached through its outer one's tree, and as a root it would be visited
    // twice. A disabled outer canvas counts too, so what it holds stays hidden.
    for (SceneObject* p = o->parent(); p && !nested; p = p->parent()) nested = p->get<Canvas>() != nullptr;
    if (!nested) roots.emplace_back(canvas->sortOrder, o);
  }
  // Stable, so canvases of equal order keep the order in which allObjects lists them.
  std::stable_sort(roots.begin(), roots.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, root] : roots) visitTree(*root, frameIn(*root, screenFrame(*engine_)), visit);
}

SceneObject* UiScreen::hitTest(Vec2 point) const {
  SceneObject* top = nullptr;
  forEachInDrawOrder([&](SceneObject& o, const UiFrame& f) {
    if (f.placed && catchesPointers(o) && f.onScreen().contains(point)) top = &o;
  });
  return top;
}

void UiScreen::tap(Vec2 point) {
  pointerDown(kTapPointer, point);
  pointerUp(kTapPointer, point);
}

void UiScreen::pointerDown(int pointerId, Vec2 point) {
  if (listener_) listener_->pointerEvent(UiInputListener::Pointer::Down, pointerId, point);
  SceneObject* hit = hitTest(point);
  Component* handler = hit ? handlerFrom(*hit) : nullptr;
  // Other fields end their edits before the press is delivered. A press on anything but a field
  // passes null here and so ends them all.
  InputField::endEditsExcept(*engine_, dynamic_cast<InputField*>(handler));
  Ref<Component> target(handler);
  // Stored even when nothing was hit, because drags and releases of an unknown pointer are ignored
  // and the global handlers would miss them.
  held_[pointerId] = {target, point};
  PointerEvent e{pointerId, point, {}};
  if (auto* h = live(target)) h->onPointerDown(e);
  toGlobals(&PointerHandler::onPointerDown, e, target);
}

void UiScreen::pointerDrag(int pointerId, Vec2 point) {
  if (listener_) listener_->pointerEvent(UiInputListener::Pointer::Drag, pointerId, point);
  auto it = held_.find(pointerId);
  if (it == held_.end()) return;
  // The movement since the last event: from (100, 50) to (110, 45) it is (10, -5).
  PointerEvent e{pointerId, point, point - it->second.last};
  it->second.last = point;
  // Copied out, since a handler may start or release pointers and so leave `it` invalid.
  Ref<Component> target = it->second.handler;
  if (auto* h = live(target)) h->onDrag(e);
  toGlobals(&PointerHandler::onDrag, e, target);
}

void UiScreen::pointerUp(int pointerId, Vec2 point) {
  if (listener_) listener_->pointerEvent(UiInputListener::Pointer::Up, pointerId, point);
  auto it = held_.find(pointerId);
  if (it == held_.end()) return;
  PointerEvent e{pointerId, point, point - it->second.last};
  Ref<Component> target = it->second.handler;
  // Forgotten before the handlers run, so a press they start under the same id isn't erased
  // afterwards.
  held_.erase(it);
  if (auto* h = live(target)) h->onPointerUp(e);
  toGlobals(&PointerHandler::onPointerUp, e, target);
}

void UiScreen::addGlobal(Component& owner, PointerHandler& handler) {
  // One entry per owner; adding it again changes nothing.
  for (auto& g : globals_)
    if (g.owner == &owner) return;
  globals_.push_back({Ref<Component>(&owner), &handler});
}

void UiScreen::toGlobals(void (PointerHandler::*hook)(const PointerEvent&), const PointerEvent& e,
                         const Ref<Component>& alreadyTold) {
  // The handler is a bare pointer and is used only while its owner's Ref holds, so entries of
  // destroyed owners go first.
  std::erase_if(globals_, [](const Global& g) { return !g.owner; });
  std::vector<Global> now = globals_;  // a handler may add another
  for (auto& g : now)
    if (g.owner && g.owner != alreadyTold.get() && g.owner->isActiveAndEnabled()) (g.handler->*hook)(e);
}

InputField* UiScreen::focusedField() const {
  for (InputField* f : engine_->findAll<InputField>())
    if (f->focused && f->enabled()) return f;
  return nullptr;
}

bool UiScreen::typeText(const std::string& text) {
  // The listener hears the text even when no field is focused and the call returns false.
  if (listener_) listener_->textTyped(text);
  InputField* f = focusedField();
  if (!f) return false;
  f->type(text);
  return true;
}

}  // namespace engine

// The touch layout the player arranges, its editor and how a level takes it.
#include "platform/touch/ControlLayout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace touch {

namespace {

// A stored layout names at most this many controls; a longer list is hostile, not a layout.
constexpr std::size_t kMaxPlaces = 64;
// How far from its corner a control's middle may be stored, in layout units.
constexpr float kMaxOffset = 4000;

// Values go through here before std::clamp, which would pass a NaN straight on, since each
// comparison with NaN is false.
float finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// An object without a parent is measured against the screen's frame instead, so callers need no
// case for a root.
engine::ScreenRect parentRect(const engine::SceneObject& o) {
  return o.parent() ? engine::frameOf(*o.parent()).rect : engine::screenFrame(o.engine()).rect;
}

engine::Vec2 parentSize(const engine::SceneObject& o) {
  engine::ScreenRect r = parentRect(o);
  return {r.width, r.height};
}

// The object's rect as it shows (its scale taken in), measured in its parent's layout units from
// the parent's lower left corner.
engine::ScreenRect localRect(const engine::SceneObject& o) {
  // Undoes the parent's offset and scale on both edges: with offset 100 and scale 2, a rect from
  // 300 to 380 on the screen runs from 100 to 140 in units, less the parent's own rect origin.
  engine::UiFrame parent = o.parent() ? engine::frameOf(*o.parent()) : engine::screenFrame(o.engine());
  engine::ScreenRect r = engine::frameOf(o).onScreen();
  // A parent scaled to zero counts as scale 1, so the divisions below stay finite.
  float sx = parent.scale.x != 0 ? parent.scale.x : 1, sy = parent.scale.y != 0 ? parent.scale.y : 1;
  float x0 = (r.x - parent.offset.x) / sx, x1 = (r.x + r.width - parent.offset.x) / sx;
  float y0 = (r.y - parent.offset.y) / sy, y1 = (r.y + r.height - parent.offset.y) / sy;
  // A negative scale swaps the two edges, so the smaller one becomes the origin and the width is
  // taken without its sign.
  return {std::min(x0, x1) - parent.rect.x, std::min(y0, y1) - parent.rect.y, std::abs(x1 - x0), std::abs(y1 - y0)};
}

// The pictures whose opacity is the object's: its own, or for an arranged part of the HUD those of
// all its parts that show.
std::vector<engine::Image*> faces(const engine::SceneObject& o) {
  std::vector<engine::Image*> out;
  if (auto* own = o.get<engine::Image>()) out.push_back(own);
  // An object's own picture stands alone; only an Arranged object without one goes on to its
  // children.
  if (!out.empty() || !o.get<Arranged>()) return out;
  std::vector<engine::Image*> all;
  o.getAllInChildren(all, true);
  // Fully clear pictures are left out so that a new opacity doesn't make them appear. The places
  // applied here have at least kMinOpacity, so a picture that was faded can still be found the
  // next time.
  for (engine::Image* image : all)
    if (image->color.a > 0) out.push_back(image);
  return out;
}

// Moves an arranged object back inside its parent where it reaches past an edge.
void keepInside(engine::SceneObject& o) {
  auto* rect = o.get<engine::RectTransform>();
  if (!rect) return;
  engine::ScreenRect r = localRect(o);
  engine::Vec2 size = parentSize(o);
  // The shift is the clamped origin less the present one: 200 wide at x 850 in a parent of 1000
  // gives 800 - 850 = -50. An object larger than its parent gets an upper limit of 0, not a
  // negative one, because std::clamp needs its low bound not above its high bound; it then lines
  // up with the lower left.
  float dx = std::clamp(r.x, 0.0f, std::max(0.0f, size.x - r.width)) - r.x;
  float dy = std::clamp(r.y, 0.0f, std::max(0.0f, size.y - r.height)) - r.y;
  rect->anchoredPosition = rect->anchoredPosition + engine::Vec2{dx, dy};
}

}  // namespace

// Leaves a fifth free on each side: a 1000 by 500 screen gives x from 200 to 800 and y from 100 to
// 400.
engine::ScreenRect middleOf(engine::Vec2 screen) {
  return {screen.x * 0.2f, screen.y * 0.2f, screen.x * 0.6f, screen.y * 0.6f};
}

// The comparisons are strict, so rects that merely share an edge do not overlap.
bool overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

StoredLayout StoredLayout::parse(const std::string& text) {
  StoredLayout layout;
  if (text.empty()) return layout;
  // With exceptions turned off, broken text gives a discarded value, which fails the object test
  // on the next line.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return layout;
  // Read before the places, so the hand is kept even when the places are missing or of the wrong
  // type.
  if (auto hand = j.find("leftHanded"); hand != j.end() && hand->is_boolean()) layout.leftHanded = hand->get<bool>();
  auto places = j.find("places");
  if (places == j.end() || !places->is_object()) return layout;
  // Not a structured binding: the browser build's compiler cannot capture one in the lambda below.
  for (auto& item : places->items()) {
    const std::string& name = item.key();
    const nlohmann::json& p = item.value();
    if (layout.places.size() >= kMaxPlaces) break;
    // Reads one number of a field that may be an array or a plain number; a plain number answers
    // for each index. A missing field, a short array, another type or a value not finite as a
    // float gives the fallback.
    auto number = [&](const char* field, std::size_t i, float fallback) {
      auto f = p.find(field);
      if (f == p.end()) return fallback;
      const nlohmann::json& v = f->is_array() ? (i < f->size() ? (*f)[i] : nlohmann::json()) : *f;
      return v.is_number() ? finite(v.get<float>(), fallback) : fallback;
    };
    // An entry that is no object is skipped, while an object lacking some fields still yields a
    // place filled from the fallbacks.
    if (!p.is_object()) continue;
    ControlPlace place;
    // Snapped to exactly 0 or 1, as the rest of the code takes a corner to be: 0.5 becomes 1 and
    // 0.49 becomes 0.
    place.corner = {number("corner", 0, 0) >= 0.5f ? 1.0f : 0.0f, number("corner", 1, 0) >= 0.5f ? 1.0f : 0.0f};
    place.position = {std::clamp(number("position", 0, 0), -kMaxOffset, kMaxOffset),
                      std::clamp(number("position", 1, 0), -kMaxOffset, kMaxOffset)};
    place.size = std::clamp(number("size", 0, kMinSize), kMinSize, kMaxSize);
    place.opacity = std::clamp(number("opacity", 0, 0.9f), kMinOpacity, 1.0f);
    layout.places[name] = place;
  }
  return layout;
}

std::string StoredLayout::text() const {
  // Starts as an object so that a layout without places is written as {} and not as null.
  nlohmann::json places = nlohmann::json::object();
  for (const auto& [name, p] : this->places)
    places[name] = {{"corner", {p.corner.x, p.corner.y}},
                    {"position", {p.position.x, p.position.y}},
                    {"size", p.size},
                    {"opacity", p.opacity}};
  return nlohmann::json{{"leftHanded", leftHanded}, {"places", places}}.dump();
}

bool arranged(const engine::SceneObject& o) {
  return o.get<TouchButton>() || o.get<MoveStick>() || o.get<LayoutHandle>() || o.get<Arranged>();
}

// The component's own flag decides, Arranged before LayoutHandle; buttons and sticks carrying
// neither always turn.
bool mirrors(const engine::SceneObject& o) {
  if (const auto* part = o.get<Arranged>()) return part->mirrors;
  if (const auto* handle = o.get<LayoutHandle>()) return handle->mirrors;
  return true;
}

// The inverse of applyPlace: store reads with this what applyLayout later writes back, so a change
// to the measure in one needs the same change in the other.
ControlPlace placeOf(const engine::SceneObject& o) {
  ControlPlace place;
  engine::Vec2 parent = parentSize(o);
  engine::Vec2 middle;
  if (const auto* stick = o.get<MoveStick>()) {
    // The stick's place is its rest in the zone it floats in, which hangs from the same corner.
    engine::ScreenRect zone = localRect(o);
    middle = {zone.x + stick->restAnchor.x * zone.width + stick->restPosition.x,
              zone.y + stick->restAnchor.y * zone.height + stick->restPosition.y};
    place.size = stick->radius * 2;
    place.opacity = stick->opacity;
  } else if (o.get<engine::RectTransform>()) {
    engine::ScreenRect r = localRect(o);
    middle = {r.x + r.width / 2, r.y + r.height / 2};
    // The shorter side as shown, scale included; applyPlace divides by the shorter unscaled side
    // to get back to it.
    place.size = std::min(r.width, r.height);
    // The first picture's opacity speaks for all of them, as applyPlace gives them one value.
    if (auto shown = faces(o); !shown.empty()) place.opacity = shown[0]->color.a;
  }
  // The corner is the one nearest the middle. In a parent of 1000 by 500, a middle at (900, 100)
  // gives corner (1, 0) and position (-100, 100). A middle exactly halfway counts as 0.
  place.corner = {middle.x > parent.x / 2 ? 1.0f : 0.0f, middle.y > parent.y / 2 ? 1.0f : 0.0f};
  place.position = {middle.x - place.corner.x * parent.x, middle.y - place.corner.y * parent.y};
  return place;
}

void applyPlace(engine::SceneObject& o, const ControlPlace& place) {
  if (auto* stick = o.get<MoveStick>()) {
    // Within its zone, which spans the safe area's height along one side.
    engine::Vec2 parent = parentSize(o);
    engine::ScreenRect zone = localRect(o);
    engine::Vec2 middle{place.corner.x * parent.x + place.position.x, place.corner.y * parent.y + place.position.y};
    // The rest is always measured from the zone's left edge, but from the top or bottom edge as
    // the corner says. With a zone 500 high at the origin of a parent 500 high, corner y 1 and
    // position y -120 put the middle at 380 and restPosition.y at 380 - 500 = -120.
    stick->restAnchor = {0, place.corner.y};
    stick->restPosition = {middle.x - zone.x, middle.y - zone.y - place.corner.y * zone.height};
    stick->radius = place.size / 2;
    stick->opacity = place.opacity;
    return;
  }
  auto* rect = o.get<engine::RectTransform>();
  if (!rect) return;
  // It keeps its own shape and grows about its middle, what it holds (its icon, its label) with it.
  engine::Vec3 local = o.transform.localPosition();
  // Both anchors meet in the corner and the pivot is the centre, so the anchored position is that
  // of the middle, as ControlPlace stores it.
  rect->anchorMin = rect->anchorMax = place.corner;
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = {place.position.x - local.x, place.position.y - local.y};
  // One factor for both axes keeps the shape: a 160 by 80 object given size 120 is scaled by 1.5
  // and shows as 240 by 120. A side of zero leaves the scale at 1.
  float across = std::min(rect->sizeDelta.x, rect->sizeDelta.y);
  float scale = across > 0 ? place.size / across : 1;
  o.transform.setLocalScale({scale, scale, o.transform.localScale().z});
  for (engine::Image* image : faces(o)) image->color.a = place.opacity;
}

// Its own inverse: a second call restores the object, which store and LeftHanded rely on.
void mirror(engine::SceneObject& o) {
  auto* rect = o.get<engine::RectTransform>();
  if (!rect) return;
  // Kept because the next line overwrites it. The anchors swap roles as they flip, so 0.1 to 0.4
  // becomes 0.6 to 0.9 and min stays below max.
  float min = rect->anchorMin.x;
  rect->anchorMin.x = 1 - rect->anchorMax.x;
  rect->anchorMax.x = 1 - min;
  rect->pivot.x = 1 - rect->pivot.x;
  rect->anchoredPosition.x = -rect->anchoredPosition.x;
  if (auto* stick = o.get<MoveStick>()) {
    stick->restAnchor.x = 1 - stick->restAnchor.x;
    stick->restPosition.x = -stick->restPosition.x;
  }
}

// Places come first and mirroring second, since stored places are right-handed. Arranged objects
// must come in unmirrored: one without a stored place would otherwise be turned back.
void applyLayout(engine::SceneObject& root, const StoredLayout& layout, bool mirrorRest) {
  for (engine::SceneObject* child : root.transform.children()) {
    if (!arranged(*child)) continue;
    // Matched by object name; a child without an entry keeps the place it has, and an entry
    // without a child does nothing.
    if (auto found = layout.places.find(child->name); found != layout.places.end()) applyPlace(*child, found->second);
  }
  if (!layout.leftHanded) return;
  // For an arranged child its own flag alone decides; mirrorRest counts only for the others.
  for (engine::SceneObject* child : root.transform.children())
    if (arranged(*child) ? mirrors(*child) : mirrorRest && child->get<engine::RectTransform>()) mirror(*child);
}

void ControlLayout::onStart() {
  applyLayout(object(), StoredLayout::parse(engine().settings().getString(key)), mirrorRest);
}

// ---- The editor. ----

void LayoutEditor::onCreate() {
  // What each stand-in looks like before any layout: RESET comes back to it.
  if (!area) return;
  for (engine::SceneObject* child : area->transform.children())
    if (arranged(*child)) defaults_[child->name] = placeOf(*child);
}

void LayoutEditor::onEnable() { load(); }

void LayoutEditor::load() {
  layout_ = StoredLayout::parse(engine().settings().getString(key));
  if (!area) return;
  // Every default is applied first because applyLayout skips children without an entry. This also
  // undoes an earlier mirroring, as applyPlace sets anchors, pivot and position outright.
  for (auto& [name, place] : defaults_)
    if (engine::SceneObject* o = area->findChild(name)) applyPlace(*o, place);
  applyLayout(*area, layout_);
  show();
}

void LayoutEditor::store() {
  if (!area) return;
  // The layout is kept as the right hand would have it; the left hand's is its mirror.
  layout_.places.clear();
  for (engine::SceneObject* child : area->transform.children()) {
    if (!arranged(*child)) continue;
    // Turned back to the right hand just for measuring, then returned to how it shows. Stored as
    // seen, a control 100 from the left would be mirrored again by applyLayout and land on the
    // right.
    bool turned = layout_.leftHanded && mirrors(*child);
    if (turned) mirror(*child);
    ControlPlace place = placeOf(*child);
    if (turned) mirror(*child);
    auto d = defaults_.find(child->name);
    // Only places that differ from their default are written, so untouched controls keep following
    // the default.
    if (d == defaults_.end() || !(d->second == place)) layout_.places[child->name] = place;
  }
  engine().settings().setString(key, layout_.text());
  show();
}

void LayoutEditor::show() {
  if (handLabel) handLabel->text = layout_.leftHanded ? "LEFT-HANDED" : "RIGHT-HANDED";
  LayoutHandle* handle = selected_.get();
  if (selectedLabel) selectedLabel->text = handle ? handle->label : "TOUCH A CONTROL";
  bool middle = false;
  if (handle) {
    engine::Vec2 screen = engine::UiScreen::sizeOf(engine());
    middle = overlaps(engine::frameOf(handle->object()).onScreen(), middleOf(screen));
    ControlPlace place = placeOf(handle->object());
    // Guards against the sliders' bindings: Resize and Fade return at once while this is set, so
    // showing a selection neither changes nor stores it.
    syncing_ = true;
    if (sizeSlider) sizeSlider->setValue(place.size);
    if (opacitySlider) opacitySlider->setValue(place.opacity * 100);
    syncing_ = false;
  }
  // With nothing selected, middle is still false and the warning goes away.
  if (warning && warning->activeSelf() != middle) warning->setActive(middle);
}

// Also runs on each drag step, which keeps the sliders and the warning current without storing.
void LayoutEditor::select(LayoutHandle& handle) {
  selected_ = engine::Ref<LayoutHandle>(&handle);
  show();
}

void LayoutEditor::moved() { store(); }

void LayoutEditor::Reset() {
  engine().settings().setString(key, "");
  load();
}

void LayoutEditor::LeftHanded() {
  if (!area) return;
  // The flag and the objects must change together before store, which uses the flag to tell which
  // objects to turn back. The same loop serves both directions.
  layout_.leftHanded = !layout_.leftHanded;
  for (engine::SceneObject* child : area->transform.children())
    if (arranged(*child) && mirrors(*child)) mirror(*child);
  store();
}

void LayoutEditor::Resize(float size) {
  LayoutHandle* handle = selected_.get();
  if (syncing_ || !handle) return;
  ControlPlace place = placeOf(handle->object());
  // A size that isn't finite leaves the present one.
  place.size = std::clamp(finite(size, place.size), StoredLayout::kMinSize, StoredLayout::kMaxSize);
  // Growth, then the shift inside, then store: store measures the objects themselves, so it has to
  // come last.
  applyPlace(handle->object(), place);
  keepInside(handle->object());  // grown at a screen's edge, it stays whole on the screen
  store();
}

void LayoutEditor::Fade(float percent) {
  LayoutHandle* handle = selected_.get();
  if (syncing_ || !handle) return;
  ControlPlace place = placeOf(handle->object());
  // Percent to fraction: 50 gives 0.5, and 5 is raised to 0.15 so the control can still be seen. A
  // value that isn't finite counts as 90.
  place.opacity = std::clamp(finite(percent, 90) / 100, StoredLayout::kMinOpacity, 1.0f);
  applyPlace(handle->object(), place);
  store();
}

void LayoutEditor::describe(engine::Describe<LayoutEditor>& d) {
  d.field("key", &LayoutEditor::key)
      .field("area", &LayoutEditor::area)
      .field("sizeSlider", &LayoutEditor::sizeSlider)
      .field("opacitySlider", &LayoutEditor::opacitySlider)
      .field("warning", &LayoutEditor::warning)
      .field("handLabel", &LayoutEditor::handLabel)
      .field("selectedLabel", &LayoutEditor::selectedLabel)
      .op("Open", &LayoutEditor::Open)
      .op("Done", &LayoutEditor::Done)
      .op("Reset", &LayoutEditor::Reset)
      .op("LeftHanded", &LayoutEditor::LeftHanded)
      .op("Resize", &LayoutEditor::Resize)
      .op("Fade", &LayoutEditor::Fade);
}

void LayoutHandle::onPointerDown(const engine::PointerEvent&) {
  if (auto* editor = getInParent<LayoutEditor>()) editor->select(*this);
}

void LayoutHandle::onDrag(const engine::PointerEvent& e) {
  auto* rect = get<engine::RectTransform>();
  if (!rect) return;
  // The finger's pixels in the parent's layout units, kept on the screen.
  engine::UiFrame parent = object().parent() ? engine::frameOf(*object().parent()) : engine::screenFrame(engine());
  float sx = parent.scale.x > 0 ? parent.scale.x : 1, sy = parent.scale.y > 0 ? parent.scale.y : 1;
  rect->anchoredPosition = rect->anchoredPosition + engine::Vec2{e.delta.x / sx, e.delta.y / sy};
  keepInside(object());
  if (auto* editor = getInParent<LayoutEditor>()) editor->select(*this);
}

// The layout is written here, once the finger lifts, and not at each drag step.
void LayoutHandle::onPointerUp(const engine::PointerEvent&) {
  if (auto* editor = getInParent<LayoutEditor>()) editor->moved();
}

void Arranged::describe(engine::Describe<Arranged>& d) { d.field("mirrors", &Arranged::mirrors); }

void ControlLayout::describe(engine::Describe<ControlLayout>& d) {
  d.field("key", &ControlLayout::key).field("mirrorRest", &ControlLayout::mirrorRest);
}

void LayoutHandle::describe(engine::Describe<LayoutHandle>& d) {
  d.field("label", &LayoutHandle::label).field("mirrors", &LayoutHandle::mirrors);
}

}  // namespace touch

// The touch layout the player arranges: where each on-screen control sits (its middle measured from
// the nearest corner of the safe area, so it fits any screen), how big and how see-through it is,
// and whether the whole layout is mirrored for the left hand. One JSON text under a presenter key
// (left out of state hashes and recordings); the level's controls take it as they start, the layout
// editor of the settings writes it.
#pragma once

#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Settings.h"
#include "platform/engine/ui/PointerHandler.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace touch {

inline constexpr const char* kLayoutKey = engine::kControlLayoutKey;

struct ControlPlace {
  engine::Vec2 corner;    // the safe area's corner it hangs from: each of x and y 0 or 1
  engine::Vec2 position;  // of its middle from that corner, in layout units
  float size = 118;       // across its shorter side, in layout units
  float opacity = 0.9f;
  friend bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

struct StoredLayout {
  static constexpr float kMinSize = 118, kMaxSize = 300, kMinOpacity = 0.15f;
  bool leftHanded = false;
  std::map<std::string, ControlPlace> places;  // by the control's object name

  // Broken, hostile or missing text reads as the default layout; values out of range are clamped.
  static StoredLayout parse(const std::string& text);
  std::string text() const;
};

// A part of the HUD that the player arranges like an on-screen control: a button of the top bar, a
// pair of switches in one place, the weapon bar. Its size scales the whole part; its opacity is its
// pictures'.
class Arranged : public engine::Component {
 public:
  bool mirrors = true;  // whether the left hand's layout turns it to the other side

  static void describe(engine::Describe<Arranged>& d);
};

// What a layout arranges under a root: the on-screen buttons and move sticks, the arranged parts of
// the HUD, or in the editor their stand-ins (which carry a LayoutHandle).
bool arranged(const engine::SceneObject& o);
// Whether the left hand's layout turns an arranged object to the other side.
bool mirrors(const engine::SceneObject& o);
// Where an arranged object is now, measured in its parent.
ControlPlace placeOf(const engine::SceneObject& o);
void applyPlace(engine::SceneObject& o, const ControlPlace& place);
// Turns the object's place left for right within its parent.
void mirror(engine::SceneObject& o);
// Places the arranged children of `root` as the layout says, then mirrors for the left hand those
// that mirror, and the other children with a rect when `mirrorRest` (the zone the view turns in).
void applyLayout(engine::SceneObject& root, const StoredLayout& layout, bool mirrorRest = true);

// On the level's panel of on-screen controls and on the HUD's safe area: takes the stored layout as
// the level starts.
class ControlLayout : public engine::Component {
 public:
  std::string key = kLayoutKey;
  bool mirrorRest = true;  // the left hand's layout also turns what is not arranged

  void onStart() override;

  static void describe(engine::Describe<ControlLayout>& d);
};

class LayoutHandle;

// The layout editor: stand-ins of the controls over a still of a level. A finger drags one; the size
// and opacity sliders change the one last touched; RESET, LEFT-HANDED and every change store the
// layout at once. A control that enters the middle of the screen shows the warning, and stays.
class LayoutEditor : public engine::Component {
 public:
  std::string key = kLayoutKey;
  engine::Ref<engine::SceneObject> area;     // the stand-ins' parent, laid over the safe area
  engine::Ref<engine::Slider> sizeSlider;    // in layout units
  engine::Ref<engine::Slider> opacitySlider;  // in percent
  engine::Ref<engine::SceneObject> warning;  // shown while the selected control crosses the middle
  engine::Ref<engine::Text> handLabel;       // names the hand the layout is for
  engine::Ref<engine::Text> selectedLabel;   // names the selected control

  void onCreate() override;
  void onEnable() override;

  // Button and slider bindings.
  void Open() { object().setActive(true); }
  void Done() { object().setActive(false); }
  void Reset();
  void LeftHanded();
  void Resize(float size);
  void Fade(float percent);

  // From the stand-ins' handles.
  void select(LayoutHandle& handle);
  void moved();

  static void describe(engine::Describe<LayoutEditor>& d);

 private:
  void load();
  void store();
  void show();

  StoredLayout layout_;
  std::map<std::string, ControlPlace> defaults_;
  engine::Ref<LayoutHandle> selected_;
  bool syncing_ = false;  // the sliders are being set to the selection: no change of it
};

// On a stand-in of the editor: a finger drags it.
class LayoutHandle : public engine::Component, public engine::PointerHandler {
 public:
  std::string label;     // how the editor names it
  bool mirrors = true;  // as its control does

  void onPointerDown(const engine::PointerEvent& e) override;
  void onDrag(const engine::PointerEvent& e) override;
  void onPointerUp(const engine::PointerEvent& e) override;

  static void describe(engine::Describe<LayoutHandle>& d);
};

// The middle of the screen a layout should leave to the fight: 60 % of each side.
engine::ScreenRect middleOf(engine::Vec2 screen);
bool overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b);

}  // namespace touch

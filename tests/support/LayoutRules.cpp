// The layout rules over the elements the UI screen walks in draw order.
#include "support/LayoutRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/ControlLayout.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"

namespace harness {

namespace {

using engine::ScreenRect;

constexpr float kSlack = 1;  // pixels of rounding a rule lets pass
// Layout units of clear space between a label and a button beside it (a line of text runs on into
// a button at its side, so more there than above or below), so the two don't read as one and a
// finger on the button doesn't hide the text.
constexpr float kGapBeside = 16, kGapAbove = 8;

struct Element {
  engine::SceneObject* object;
  ScreenRect rect;                // what it covers on the screen: its rect, or the stick's base
  std::optional<ScreenRect> ink;  // a label's ink on the screen
  bool drawn;                     // shows something (an image, a label, a control, a slider)
  bool button;
  float scale;  // screen pixels per layout unit
};

template <class T>
const T* enabledOn(const engine::SceneObject& o) {
  const T* c = o.get<T>();
  return c && c->enabled() ? c : nullptr;
}

bool below(const engine::SceneObject* o, const engine::SceneObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

bool under(const engine::SceneObject* o, const engine::SceneObject* root) { return o != root && below(o, root); }

bool cross(const ScreenRect& a, const ScreenRect& b) {
  return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kSlack &&
         std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kSlack;
}

bool inside(const ScreenRect& in, const ScreenRect& out) {
  return in.x >= out.x - kSlack && in.y >= out.y - kSlack && in.x + in.width <= out.x + out.width + kSlack &&
         in.y + in.height <= out.y + out.height + kSlack;
}

std::string describe(const ScreenRect& r) {
  char out[96];
  std::snprintf(out, sizeof out, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
  return out;
}

ScreenRect toScreen(const engine::UiFrame& f, const ScreenRect& r) {
  engine::UiFrame g = f;
  g.rect = r;
  return g.onScreen();
}

std::vector<Element> elements(engine::Engine& engine, desktop::TextMeasure& measure) {
  std::vector<Element> out;
  engine::UiScreen::of(engine).forEachInDrawOrder([&](engine::SceneObject& o, const engine::UiFrame& frame) {
    if (!frame.placed || o.get<touch::LookArea>()) return;  // a zone the view turns in: nothing is drawn there
    Element e{&o, frame.onScreen(), std::nullopt, false, false, std::abs(frame.scale.x)};
    if (const auto* text = enabledOn<engine::Text>(o); text && text->color.a > 0)
      if (auto ink = measure.ink(text->text, frame.rect, text->fontSize, text->alignment)) e.ink = toScreen(frame, *ink);
    const auto* image = enabledOn<engine::Image>(o);
    const auto* stick = enabledOn<touch::MoveStick>(o);
    if (stick) e.rect = stick->base();  // drawn at rest, its zone is not
    e.button = enabledOn<engine::Button>(o) || enabledOn<touch::TouchButton>(o);
    e.drawn = e.ink || e.button || stick || (image && image->color.a > 0) || enabledOn<engine::Slider>(o) ||
              enabledOn<engine::InputField>(o);
    if (e.drawn) out.push_back(e);
  });
  return out;
}

// The nearest drawn picture the button sits on; null: it sits on the screen.
const Element* panelOf(const std::vector<Element>& all, const Element& button) {
  const Element* panel = nullptr;
  std::size_t depth = 0;
  for (const Element& e : all) {
    if (e.button || e.ink || !under(button.object, e.object)) continue;
    std::size_t d = 0;
    for (const engine::SceneObject* p = e.object; p; p = p->parent()) ++d;
    if (d > depth) {
      panel = &e;
      depth = d;
    }
  }
  return panel;
}

bool holdsText(const std::vector<Element>& all, const Element& panel) {
  return std::any_of(all.begin(), all.end(), [&](const Element& e) { return e.ink && under(e.object, panel.object); });
}

}  // namespace

LayoutReport checkLayout(engine::Engine& engine, const LayoutRules& rules, desktop::TextMeasure& text) {
  const std::vector<Element> all = elements(engine, text);
  const engine::Vec2 size = engine::UiScreen::sizeOf(engine);
  const ScreenRect screen{0, 0, size.x, size.y};
  const ScreenRect middle = touch::middleOf(size);
  LayoutReport report;
  std::vector<std::string>& faults = report.faults;
  std::set<std::pair<const engine::SceneObject*, const engine::SceneObject*>> told;
  auto checked = [&](const Element& e) { return !rules.root || below(e.object, rules.root); };
  for (const Element& e : all) {
    if (!checked(e)) continue;
    const std::string& name = e.object->name;
    if (e.ink) {
      ++report.labels;
      if (!inside(*e.ink, e.rect))
        faults.push_back(name + "'s text \"" + e.object->get<engine::Text>()->text + "\" " + describe(*e.ink) +
                         " leaves its rect " + describe(e.rect));
      // A caption may stand beside the picture it belongs to, but not half on it.
      if (const Element* panel = panelOf(all, e); panel && cross(*e.ink, panel->rect) && !inside(*e.ink, panel->rect))
        faults.push_back(name + "'s text " + describe(*e.ink) + " crosses the edge of " + panel->object->name + " " +
                         describe(panel->rect));
      // Its neighbours: what else lies under its parent, but for what it lies on (a picture that
      // holds all of its text), its own parts, what it is part of and its own drop shadow.
      const engine::SceneObject* parent = e.object->parent();
      for (const Element& n : all) {
        if (&n == &e || !parent || !under(n.object, parent) || below(e.object, n.object) || below(n.object, e.object))
          continue;
        ScreenRect other = n.ink ? *n.ink : n.rect;
        bool backdrop = !n.ink && inside(*e.ink, n.rect);
        if (n.button && !backdrop) {
          float gx = kGapBeside * n.scale, gy = kGapAbove * n.scale;
          other = {other.x - gx, other.y - gy, other.width + 2 * gx, other.height + 2 * gy};
        }
        bool shadow = n.ink && n.object->get<engine::Text>()->text == e.object->get<engine::Text>()->text;
        if (!cross(*e.ink, other) || backdrop || shadow) continue;
        if (!told.insert({std::min(e.object, n.object), std::max(e.object, n.object)}).second) continue;
        faults.push_back(name + "'s text " + describe(*e.ink) + (n.button ? " crowds " : " crosses ") + n.object->name +
                         " " + describe(other));
      }
    }
    // A button covers no part of a panel of text beside it (a picture it lies wholly on is its
    // backdrop; scenery drawn behind it is not a panel).
    if (e.button && e.object->parent())
      for (const Element& n : all) {
        if (&n == &e || n.ink || !holdsText(all, n) || !under(n.object, e.object->parent()) ||
            below(e.object, n.object) || below(n.object, e.object) || inside(e.rect, n.rect) || !cross(e.rect, n.rect))
          continue;
        if (told.insert({std::min(e.object, n.object), std::max(e.object, n.object)}).second)
          faults.push_back(name + " " + describe(e.rect) + " overlaps " + n.object->name + " " + describe(n.rect));
      }
    if (const Element* panel = e.button ? panelOf(all, e) : nullptr; panel && !screen.contains(panel->rect.center())) {
      // On a page of a carousel scrolled (mostly) away.
    } else if (e.button) {
      ++report.buttons;
      const ScreenRect& holder = panel ? panel->rect : screen;
      if (!inside(e.rect, holder) || !inside(e.rect, screen))
        faults.push_back(name + " " + describe(e.rect) + " leaves " + (panel ? panel->object->name : "the screen") +
                         " " + describe(holder));
    }
    if (rules.keepMiddleClear && cross(e.rect, middle)) {
      bool exempt = false;
      for (const engine::SceneObject* p = e.object; p && !exempt; p = p->parent())
        exempt = std::find(rules.middleExempt.begin(), rules.middleExempt.end(), p->name) != rules.middleExempt.end();
      if (!exempt) faults.push_back(name + " " + describe(e.rect) + " crosses the middle " + describe(middle));
    }
  }
  return report;
}

}  // namespace harness

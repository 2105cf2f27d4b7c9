// What a screen's layout owes a player, checked on what the UI would draw now: every label's text,
// measured with the font the UI draws with, stays in its own rect and off its neighbours; every
// button lies on the screen and within the panel it sits on; and, for the screens of play, nothing
// lasting covers the middle of the view.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/TextLayout.h"
#include "platform/engine/Engine.h"

namespace harness {

struct LayoutRules {
  // Only what lies under this object is checked (null: every canvas); what lies beside it only as
  // a neighbour of what is checked.
  const engine::SceneObject* root = nullptr;
  // Nothing drawn under the root crosses the middle 60 % x 60 % of the screen, but for what lies
  // under an object of one of these names (banners, the crosshair, hit and damage cues, the scope).
  bool keepMiddleClear = false;
  std::vector<std::string> middleExempt;
};

struct LayoutReport {
  std::vector<std::string> faults;  // one line each, naming the objects; empty when the layout holds
  int labels = 0, buttons = 0;      // how many of each were checked
};
LayoutReport checkLayout(engine::Engine& engine, const LayoutRules& rules, desktop::TextMeasure& text);

}  // namespace harness

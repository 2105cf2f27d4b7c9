// Stepping the presenter's quality from a settings screen.
#include "platform/engine/ui/QualityButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"

namespace engine {

// Steps the drawing quality through the engine's DrawQuality service, looked up on each use, and
// writes the resulting level on an optional label.
void QualityButton::describe(Describe<QualityButton>& d) {
  d.field("label", &QualityButton::label).field("prefix", &QualityButton::prefix).op("Next", &QualityButton::Next);
}

void QualityButton::Next() {
  if (auto* quality = engine().service<DrawQuality>()) quality->next();
  // Comes after the step, so the label reads the new level.
  show();
}

void QualityButton::show() {
  Text* t = label.get();
  if (!t) return;
  auto* quality = engine().service<DrawQuality>();
  t->text = quality ? prefix + std::string(quality->level()) : prefix;
}

}  // namespace engine

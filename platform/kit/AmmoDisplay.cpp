// The ammunition count on screen.
#include "platform/kit/AmmoDisplay.h"

#include <string>

#include "platform/engine/Registry.h"
#include "platform/engine/ui/Text.h"

namespace kit {

// Late in each frame the label is rewritten from the two counts, after a lookup on this object
// while none is set: 7 and 90 show as "7 / 90", or "90" without showMags.
void AmmoDisplay::onLateUpdate() {
  if (!label) label = get<engine::Text>();
  if (!label) return;
  label->text =
      showMags ? std::to_string(magazine) + " / " + std::to_string(reserve) : std::to_string(reserve);
}

void AmmoDisplay::describe(engine::Describe<AmmoDisplay>& d) {
  d.field("magazine", &AmmoDisplay::magazine)
      .field("reserve", &AmmoDisplay::reserve)
      .field("showMags", &AmmoDisplay::showMags)
      .field("label", &AmmoDisplay::label);
}

}  // namespace kit

// The first-person arms: their picture steps aside while the player looks down the sights, where the
// sleeve and the hands would fill the view.
#pragma once

#include "platform/engine/Component.h"

namespace kit {

class HiddenWhileSighted : public engine::Component {
 public:
  void onLateUpdate() override;

  static void describe(engine::Describe<HiddenWhileSighted>&) {}
};

}  // namespace kit

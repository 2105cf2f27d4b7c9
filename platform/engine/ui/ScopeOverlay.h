// The view through a rifle scope, drawn over the whole screen while its object is shown: dark all
// round a clear circle that darkens towards its rim, with a thin reticle across it.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class ScopeOverlay : public Component {
 public:
  Color color{0, 0, 0, 0.97f};          // outside the lens
  float size = 0.94f;                   // the lens's diameter as a share of the screen's height
  Color reticleColor{0, 0, 0, 0.85f};   // the reticle's lines
  float reticleWidth = 2;               // pixels
  float centreGap = 0.04f;              // the clear middle of the reticle, as a share of the lens

  static void describe(Describe<ScopeOverlay>& d);
};

}  // namespace engine

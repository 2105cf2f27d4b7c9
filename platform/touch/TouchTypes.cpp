// Registers the touch-control component types and the controls' class-wide values.
#include "platform/touch/TouchTypes.h"

#include "platform/touch/ControlLayout.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/SafeAreaFrame.h"
#include "platform/touch/TouchButton.h"

namespace touch {

// Makes the touch components known to the registry under the names given here as strings. The
// scope flag is static and belongs to no single TouchControls, so its reset is registered
// separately and puts it back to lowered.
void registerTouch(engine::Registry& registry) {
  registry.add<TouchButton>("TouchButton");
  registry.add<MoveStick>("MoveStick");
  registry.add<LookArea>("LookArea");
  registry.add<SafeAreaFrame>("SafeAreaFrame");
  registry.add<ControlLayout>("ControlLayout");
  registry.add<LayoutEditor>("LayoutEditor");
  registry.add<LayoutHandle>("LayoutHandle");
  registry.add<Arranged>("Arranged");
  registry.addStaticsReset(&TouchControls::resetStatics);
}

}  // namespace touch

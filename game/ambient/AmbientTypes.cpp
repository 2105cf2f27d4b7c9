// Registration of the ambient motion and effect components.
#include "game/ambient/AmbientTypes.h"

#include "game/ambient/Effects.h"
#include "game/ambient/Facing.h"
#include "game/ambient/GunPreview.h"
#include "game/ambient/Paths.h"
#include "game/ambient/SceneButtons.h"
#include "game/ambient/Spinners.h"
#include "platform/engine/Registry.h"

namespace game {

// Adds the ambient components to the registry, each under a text name that repeats its class name
// letter for letter, odd spellings and lower-case initials included. Several names differ by only
// a few letters, so a changed letter can name a different component or none.
void registerAmbient(engine::Registry& registry) {
  registry.add<Rotator>("Rotator");
  registry.add<FanRotation>("FanRotation");
  registry.add<GunsRotation>("GunsRotation");
  // Not the same as GunsRotation above or gunRotator below: this one also tilts by fixed steps
  // each frame.
  registry.add<gunRotation>("gunRotation");
  registry.add<cameraRotator>("cameraRotator");
  registry.add<loadingCircle>("loadingCircle");
  registry.add<rotateWheels>("rotateWheels");
  registry.add<gunRotator>("gunRotator");
  registry.add<dragCode>("dragCode");
  registry.add<DragRelay>("DragRelay");
  registry.add<ItweenEffect>("ItweenEffect");
  registry.add<HeliCopterMove>("HeliCopterMove");
  registry.add<TriAngularMove>("TriAngularMove");
  registry.add<lightnigObj>("lightnigObj");
  registry.add<ScaleTo>("ScaleTo");
  registry.add<LightAnimation>("LightAnimation");
  registry.add<DeactiveSceneObject>("DeactiveSceneObject");
  registry.add<particleScript>("particleScript");
  registry.add<lookAt>("lookAt");
  registry.add<CameraTarget>("CameraTarget");
  // Has no behaviour of its own; it is added so that an object can carry the mark.
  registry.add<Remove>("Remove");
  registry.add<buttonClick>("buttonClick");
  registry.add<dummyscript>("dummyscript");
}

}  // namespace game

// Registration of the front-end screens. None of them keeps a class-wide value, so there is
// nothing to reset between engines.
#include "game/frontend/FrontendTypes.h"

#include "game/frontend/CharacterSelect.h"
#include "game/frontend/CharacterSelection.h"
#include "game/frontend/CreateProfile.h"
#include "game/frontend/GunLabel.h"
#include "game/frontend/GunSelecltionScript.h"
#include "game/frontend/GunSelection.h"
#include "game/frontend/LevelSelectionScript.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/RateUsScript.h"
#include "game/frontend/SplashScript.h"
#include "platform/engine/Registry.h"

namespace game {

// Ties each front-end component class to the name it is registered under. Each string matches its
// class name here, but it is separate text that a rename of the class leaves unchanged.
void registerFrontend(engine::Registry& registry) {
  registry.add<SplashScript>("SplashScript");
  registry.add<MainMenuScript>("MainMenuScript");
  registry.add<CreateProfile>("CreateProfile");
  registry.add<ModeSelection>("ModeSelection");
  registry.add<LevelSelectionScript>("LevelSelectionScript");
  registry.add<GunSelection>("GunSelection");
  // The carousel of four guns, distinct from GunSelection above, which is the ten-gun store with
  // tabs.
  registry.add<GunSelecltionScript>("GunSelecltionScript");
  registry.add<CharacterSelection>("CharacterSelection");
  // Shows the two player characters, while CharacterSelection above sells guns despite its similar
  // name.
  registry.add<CharacterSelect>("CharacterSelect");
  // Declared in GunLabel.h, so it has no header of its own.
  registry.add<GunPicture>("GunPicture");
  registry.add<RateUsScript>("RateUsScript");
  registry.add<GunLabel>("GunLabel");
}

}  // namespace game

// The gun carousel ("GunSelection"): four gun models brought into view one at a time by tweens,
// the gun in view taken as the carried weapon's slot when it is owned.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace game {

class GunSelecltionScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> GunModels;
  std::vector<engine::Ref<engine::SceneObject>> GunStats;
  std::vector<float> GunPrices;
  engine::Ref<engine::Text> PriceText;
  int CurrentGun = 0;
  engine::Ref<engine::SceneObject> LockImage;
  engine::Ref<engine::SceneObject> Nextbutton;
  engine::Ref<engine::SceneObject> buybutton;
  engine::Ref<engine::Text> InGameCurreny;
  engine::Ref<engine::Text> PlayerLevel;

  // The weapon slot this screen stores for gun `gun` (0 to 3).
  static int slotOf(int gun);

  void NextGun();
  void previousGun();
  void Buy();
  void GobackToMenu();
  void GoToNext();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<GunSelecltionScript>& d);

 private:
  void step(int by, float outX);
  void applyGunState();
};

}  // namespace game

// The sniper armoury of the hub: the rifle rack (the direct children of its object), each rifle's
// name and six stat bars, purchases with "playerCash", and the play button that stores the rifle and
// loads the mission scene behind a progress bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace game {

class gunSelection : public engine::Component {
 public:
  static engine::Ref<gunSelection> instance;
  static bool gunBool;

  std::vector<engine::Ref<engine::SceneObject>> gunList;
  int index = 0;
  std::vector<std::string> GunsName;
  engine::Ref<engine::Text> GunName;
  std::vector<engine::Ref<engine::SceneObject>> borderButtons;
  std::vector<float> range, power, reload, aim, slider1Float, slider2Float;
  engine::Ref<engine::Slider> rangeSlider, powerSlider, reloadSlider, aimSlider, slider1, slider2;
  engine::Ref<engine::SceneObject> lockImage;
  engine::Ref<engine::SceneObject> cashImage;
  engine::Ref<engine::SceneObject> buyButton;
  engine::Ref<engine::SceneObject> watchVideoButton;
  engine::Ref<engine::SceneObject> playButton;
  engine::Ref<engine::SceneObject> buyPanel;
  int gunCash = 0;
  engine::Ref<engine::Text> cashText;
  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::Slider> slider;
  // Each rifle's price, offered by the buy control for the rifle on show.
  std::vector<int> prices;
  // The price tag of the rifle on show.
  engine::Ref<engine::Text> priceLabel;
  // Says so on the buy panel when the cash does not cover the price.
  engine::Ref<engine::SceneObject> notEnoughCash;
  // What a completed video of the buy panel's video button pays into "playerCash".
  int videoCash = 0;
  int myIndex = 0;

  void toggleLeft();
  void toggleRight();
  void ButtonSelect(int index1);
  void selectGun();
  void gunPrice(int gunCashP);
  void offerGun();
  void buyYes();
  void buyNo();
  void closeButtonFunc();
  void buyGun();
  void buyCash(int cash);
  void watchVideoToUnlock();
  // The buy panel's video button: buyCash(videoCash) once the video is watched to the end.
  void watchVideoForCash();
  void checkLock();
  void selectedGunButton();
  void checkGunStats();
  void gunResetFunc();
  void buy10() {}
  void buy20() {}
  void buy30() {}

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<gunSelection>& d);
  static void resetStatics();

 private:
  void showRifle(int rifle);
  void refresh();
  int priceOnShow() const;
  engine::Routine loadingBar(std::shared_ptr<const engine::AsyncLoad> load);
};

}  // namespace game

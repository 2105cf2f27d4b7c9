// The swipe pages: a strip of picture pages dragged left or right, the middle one enlarged and
// opaque. Its page counter tells the mode screen which mode button may be pressed.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

class CreateProfile : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> window;
  bool startWelcomeScreen = false;
  std::vector<engine::Ref<engine::RectTransform>> introImages;
  float wide = 0;
  float mousePositionStartX = 0;
  float mousePositionEndX = 0;
  float dragAmount = 0;
  float screenPosition = 0;
  float lastScreenPosition = 0;
  float lerpTimer = 0;
  float lerpPage = 0;
  // The middle page is pageCount - 1 while side is "right" and pageCount while it is "left".
  int pageCount = 1;
  std::string side;
  int swipeThrustHold = 30;
  int spaceBetweenProfileImages = 30;
  bool canSwipe = false;
  engine::Ref<engine::RectTransform> cartoonWindow;
  engine::Ref<engine::Image> userPic;

  void onCreate() override;
  void onUpdate() override;
  void OnSwipeComplete();

  static void describe(engine::Describe<CreateProfile>& d);

 private:
  float pageStep() const { return wide + static_cast<float>(spaceBetweenProfileImages); }
  int middlePage() const { return side == "left" ? pageCount : pageCount - 1; }
  void readPointer();
  void layOut();
};

}  // namespace game

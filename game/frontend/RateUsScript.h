// The rate-us panel: five stars; four or five offer the store page, one to three a feedback mail.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class RateUsScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> GoldenStars;
  engine::Ref<engine::SceneObject> GoodText;
  engine::Ref<engine::SceneObject> BadText;
  engine::Ref<engine::SceneObject> GoodRatingButton;
  engine::Ref<engine::SceneObject> BadRatingButtons;
  engine::Ref<engine::SceneObject> Yes;
  engine::Ref<engine::SceneObject> Rateus;
  std::string rateUs;

  void ShowStars(int StarCount);
  void RateUs();
  void SendEmail();

  static void describe(engine::Describe<RateUsScript>& d);
};

}  // namespace game

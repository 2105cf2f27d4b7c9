// Button helpers of the menus.
#include "game/ambient/SceneButtons.h"

#include "platform/engine/Engine.h"

namespace game {

void buttonClick::onUpdate() {
  for (engine::Button* button : engine().findAll<engine::Button>()) {
    engine::Ref<engine::Button>& given = given_[button];
    if (given == button) continue;
    given = button;
    button->addListener(*this, [this] { click(); });
  }
  // Buttons that are gone are forgotten, so the table stays the size of the scene.
  std::erase_if(given_, [](const auto& entry) { return !entry.second; });
}

void buttonClick::click() {
  if (check_(*this, clickSoundClip, "clickSoundClip")) clickSoundClip->play();
}

void buttonClick::describe(engine::Describe<buttonClick>& d) {
  d.field("clickSoundClip", &buttonClick::clickSoundClip).required();
}

void dummyscript::LoadEnv1() { engine().loadScene("Gameplay"); }

void dummyscript::LoadEnv2() { engine().loadScene("parking"); }

void dummyscript::describe(engine::Describe<dummyscript>& d) {
  d.op("LoadEnv1", &dummyscript::LoadEnv1).op("LoadEnv2", &dummyscript::LoadEnv2);
}

}  // namespace game

// Button helpers of the menus: a click sound on every button, and two leftover scene buttons.
#pragma once

#include <unordered_map>

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Button.h"

namespace game {

// Gives every button of the scene, including those that appear later, a click sound. Each button
// is given it once only, so neither the listener lists nor a click's cost grow while the scene is
// open.
class buttonClick : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> clickSoundClip;

  buttonClick() = default;
  // A copy has given no button its listener yet.
  buttonClick(const buttonClick& o) : Component(o), clickSoundClip(o.clickSoundClip) {}

  void onUpdate() override;
  static void describe(engine::Describe<buttonClick>& d);

 private:
  void click();
  // Keyed by address; the handle tells a button that was given the listener from a later one that
  // took over the address of a destroyed one.
  std::unordered_map<const engine::Button*, engine::Ref<engine::Button>> given_;
  RefCheck check_;
};

// Buttons for scenes the game no longer ships: the loads report the missing scene and the current
// scene stays.
class dummyscript : public engine::Component {
 public:
  void LoadEnv1();
  void LoadEnv2();

  static void describe(engine::Describe<dummyscript>& d);
};

}  // namespace game

// The small scripted scenes of some sniper missions: the car that lets a man with a case out, the
// swap of two cases, the runner who shoots the hostages, and the briefing typed letter by letter.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace game {

class rotateWheels;

class carMover : public engine::Component {
 public:
  bool move = false;
  float speed = 4;  // toward decreasing world x
  std::vector<engine::Ref<rotateWheels>> wheels;
  engine::Ref<engine::SceneObject> enemySuitCase;
  bool turn = false;  // marked by "turn" volumes; the car drives straight all the same
  float turnSpeed = 0, smoothTurn = 0;
  float turnFloat = 0;  // kept for the scenes; nothing reads it

  void personTrue();
  void playAnim();
  void carTrue();

  void onUpdate() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<carMover>& d);

 private:
  void spinWheels(bool on);
};

class suitCaseExchange : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> innocentSuitCase, enemySuitCase;
  int index = 0;
  engine::Ref<engine::Animator> anim;  // kept for the scenes; nothing reads it
  bool walk = false;

  void exchangeBags();
  void walkTrue();

  void onCreate() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<suitCaseExchange>& d);
};

class gunExchange : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> runnerGun, idleGun;
  std::vector<engine::Ref<engine::Animator>> innocent;
  engine::Ref<engine::AudioSource> ad;

  engine::Routine fireAudio();

  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<gunExchange>& d);
};

class textTyper : public engine::Component {
 public:
  std::vector<std::string> message;
  engine::Ref<engine::Text> textComp;
  float letterPause = 0.2f;
  engine::Ref<engine::Button> NextButton;
  engine::Ref<engine::SceneObject> MissionScreen, GameplayOBJ;
  engine::AudioClipRef typeSound1, typeSound2;  // kept for the scenes; no sound plays while typing

  engine::Routine TypeText();
  void Next();

  void onCreate() override;

  static void describe(engine::Describe<textTyper>& d);
};

}  // namespace game

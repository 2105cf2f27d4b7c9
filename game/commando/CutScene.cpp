// The opening cut scene of a mission map.
#include "game/commando/CutScene.h"

#include <string>

#include "game/ambient/Paths.h"
#include "game/core/Keys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/tween/Tween.h"

namespace game {

namespace {
// Plays a timed chain of tweens and switches objects on and off on the way into a mission.
// cutsceneHandler picks between the cut scene and the play content from a stored flag.
// CutSceneScript moves on by its own timers: onCreate, OnComplete and ShowIdleAndNext follow at
// five-second steps, then it waits for jumpAndmove, which leads to ShowGameplay. MoveForCutScene
// works apart from this chain, each of its two legs naming the other.
const std::string kWalking = "walk";  // the humanoid's parameter of its walking clip
}  // namespace

// ---- cutsceneHandler -----------------------------------------------------------------------------

void cutsceneHandler::onCreate() {
  // Both objects are needed before the flag is read or written, so with one missing nothing is
  // switched and the cut scene still counts as unseen.
  if (!check_(*this, CutScene, "CutScene") || !check_(*this, gameplay, "gameplay")) return;
  engine::Settings& settings = engine().settings();
  bool seen = settings.getInt(keys::ShowcutScene) != 0;
  CutScene->setActive(!seen);
  gameplay->setActive(seen);
  if (!seen) settings.setInt(keys::ShowcutScene, 1);
}

void cutsceneHandler::describe(engine::Describe<cutsceneHandler>& d) {
  d.field("gameplay", &cutsceneHandler::gameplay)
      .required()
      .field("CutScene", &cutsceneHandler::CutScene)
      .required();
}

// ---- CutSceneScript ------------------------------------------------------------------------------

void CutSceneScript::onCreate() {
  engine().time().timeScale = 1;
  if (check_(*this, Outsidecamera, "Outsidecamera")) {
    tween::moveTo(*Outsidecamera, {.x = 5.54f, .y = 0.39f, .z = 14.09f, .time = 5.0f, .isLocal = true});
    // The completion goes to the camera itself, for whatever there answers it.
    tween::rotateTo(*Outsidecamera, {.y = -131.0f, .time = 5.0f, .onComplete = "onComplete"});
  }
  // The next step hangs on this timer and not on the tweens' end, so a missing camera cannot stall
  // the sequence. Its 5 seconds match the tweens' time; change them together.
  invoke(&CutSceneScript::OnComplete, 5.0f);
}

void CutSceneScript::OnComplete() {
  check_.setActive(*this, Canvas, "Canvas", true);
  check_.setActive(*this, Cloudparticles, "Cloudparticles", false);
  if (check_(*this, Door, "Door"))
    tween::rotateTo(*Door, {.x = 0.0f, .time = 5.0f, .onComplete = "onComplete"});
  if (check_(*this, Character, "Character")) {
    Character->setActive(true);
    tween::moveTo(*Character, {.z = 5.7f, .time = 5.0f, .isLocal = true});
    // The body's clips follow the animator's parameters, not its states: it walks while it moves.
    if (auto* animator = Character->get<engine::Animator>()) animator->setBool(kWalking, true);
  }
  check_.setActive(*this, Outsidecamera, "Outsidecamera", false);
  // Matches the 5-second walk, so the walking clip stops as the character arrives.
  invoke(&CutSceneScript::ShowIdleAndNext, 5.0f);
}

void CutSceneScript::ShowIdleAndNext() {
  if (check_(*this, Character, "Character")) {
    auto* animator = Character->get<engine::Animator>();
    if (check_(*this, animator, "Character's Animator")) {
      // Cleared before Idle is played; left true, the parameter would still ask for the walking
      // clip.
      animator->setBool(kWalking, false);
      animator->play("Idle");
    }
    // Only the first child is turned; the Character object that was moved keeps its own rotation.
    engine::SceneObject* body = Character->child(0);
    // This turn, too, reports its end to the door.
    if (check_(*this, body, "Character's first child"))
      tween::rotateTo(*body,
                      {.x = -10.0f, .time = 5.0f, .onComplete = "onComplete", .onCompleteTarget = Door});
  }
  check_.setActive(*this, Nextbutton, "Nextbutton", true);
}

void CutSceneScript::jumpAndmove() {
  // The button goes first, so the jump is not started by a second tap on it.
  check_.setActive(*this, Nextbutton, "Nextbutton", false);
  check_.setActive(*this, Character, "Character", false);
  if (check_(*this, jumpingCharacter, "jumpingCharacter")) {
    jumpingCharacter->setActive(true);
    tween::moveTo(*jumpingCharacter, {.y = -0.778f, .z = 11.0f, .time = 0.8f, .isLocal = true});
  }
  // The jump itself takes 0.8 seconds, which leaves about 4.2 seconds on the landed character
  // before play starts.
  invoke(&CutSceneScript::ShowGameplay, 5.0f);
}

void CutSceneScript::ShowGameplay() {
  // The play content comes on before the cut scene goes off, so there is no step with both hidden.
  check_.setActive(*this, Gameplay, "Gameplay", true);
  check_.setActive(*this, CutScene, "CutScene", false);
}

void CutSceneScript::describe(engine::Describe<CutSceneScript>& d) {
  d.field("CutScene", &CutSceneScript::CutScene)
      .required()
      .field("Gameplay", &CutSceneScript::Gameplay)
      .required()
      .field("jumpingCharacter", &CutSceneScript::jumpingCharacter)
      .required()
      .field("Nextbutton", &CutSceneScript::Nextbutton)
      .required()
      .field("Cloudparticles", &CutSceneScript::Cloudparticles)
      .required()
      .field("Character", &CutSceneScript::Character)
      .required()
      .field("Door", &CutSceneScript::Door)
      .required()
      .field("Canvas", &CutSceneScript::Canvas)
      .required()
      .field("Outsidecamera", &CutSceneScript::Outsidecamera)
      .required()
      .op("OnComplete", &CutSceneScript::OnComplete)
      .op("ShowIdleAndNext", &CutSceneScript::ShowIdleAndNext)
      .op("jumpAndmove", &CutSceneScript::jumpAndmove)
      .op("ShowGameplay", &CutSceneScript::ShowGameplay);
}

// ---- MoveForCutScene, cutscenemanger -------------------------------------------------------------

void MoveForCutScene::MoveTo() { startLeg(object(), {{-90, 0, -132}, 223.0f, -189.0f, 60.0f, "MoveBack"}); }

void MoveForCutScene::MoveBack() { startLeg(object(), {{-90, 0, 45}, -93.0f, 162.0f, 60.0f, "MoveTo"}); }

void MoveForCutScene::describe(engine::Describe<MoveForCutScene>& d) {
  // The legs pass these names as strings, so renaming an op here without its string in the other
  // leg would break the shuttle.
  d.op("MoveTo", &MoveForCutScene::MoveTo).op("MoveBack", &MoveForCutScene::MoveBack);
}

void cutscenemanger::onCreate() { engine().time().timeScale = 1; }

}  // namespace game

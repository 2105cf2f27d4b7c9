// The opening cut scene of a mission map: whether it plays, its scripted sequence, a background
// object that keeps moving, and the normal game speed it needs.
#pragma once

#include "game/ambient/RefCheck.h"
#include "platform/engine/Component.h"

namespace game {

// Shows the cut scene on the first start of the installation and the play content on every later
// one. The choice is stored as it is made, so a cut scene left half-watched is not offered again.
class cutsceneHandler : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> gameplay;
  engine::Ref<engine::SceneObject> CutScene;

  void onCreate() override;
  static void describe(engine::Describe<cutsceneHandler>& d);

 private:
  RefCheck check_;
};

// Flight in (5 s), walk-in (5 s), the next button, and on its tap the jump (5 s) before play.
// A missing piece of the scene skips only what is done with that piece, so the sequence always
// reaches the play content.
class CutSceneScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> CutScene;
  engine::Ref<engine::SceneObject> Gameplay;
  engine::Ref<engine::SceneObject> jumpingCharacter;
  engine::Ref<engine::SceneObject> Nextbutton;
  engine::Ref<engine::SceneObject> Cloudparticles;
  engine::Ref<engine::SceneObject> Character;
  engine::Ref<engine::SceneObject> Door;
  engine::Ref<engine::SceneObject> Canvas;
  engine::Ref<engine::SceneObject> Outsidecamera;

  void OnComplete();
  void ShowIdleAndNext();
  void jumpAndmove();
  void ShowGameplay();

  void onCreate() override;
  static void describe(engine::Describe<CutSceneScript>& d);

 private:
  RefCheck check_;
};

// A vehicle crossing the background of the cut scene and back, for as long as it exists.
class MoveForCutScene : public engine::Component {
 public:
  void MoveTo();
  void MoveBack();

  void onCreate() override { MoveTo(); }
  static void describe(engine::Describe<MoveForCutScene>& d);
};

// The cut scene may follow a paused screen; it runs at normal speed.
class cutscenemanger : public engine::Component {
 public:
  void onCreate() override;
};

}  // namespace game

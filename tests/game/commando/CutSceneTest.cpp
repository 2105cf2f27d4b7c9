// The opening cut scene: once per installation, its timing from flight to play, normal speed.
#include <gtest/gtest.h>

#include "game/Registration.h"
#include "game/commando/CutScene.h"
#include "game/core/Keys.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/tween/TweenSystem.h"
#include "support/Harness.h"
#include "tests/game/ambient/TemplateScene.h"

using namespace engine;
using namespace game;

namespace {

// Counts the completion messages sent to its object.
struct Receiver : Component {
  int completions = 0;
  void onComplete() { ++completions; }
  // Describes the method under the name "onComplete", so that a message sent by that name can
  // reach it.
  static void describe(Describe<Receiver>& d) { d.op("onComplete", &Receiver::onComplete); }
};

class CutScenes : public ::testing::Test {
 protected:
  CutScenes() {
    // Types and tweens go in before a test creates objects that use them.
    registerAll(h.engine().registry());
    h.engine().registry().add<Receiver>("Receiver");
    tween::addTweens(h.engine());
  }

  // A map with its cut scene and play content, both hidden until the handler chooses.
  struct Map {
    SceneObject *cutScene, *gameplay, *camera, *door, *character, *jumper, *next, *clouds, *canvas;
    CutSceneScript* script;
  };
  // Builds the scene with both halves hidden, fills in the script, and switches the handler on
  // last, so the choice between cut scene and play content has been made when this returns. The
  // pointers refer to the engine's objects; after a change of scene, call it again and use the new
  // Map.
  Map startMap() {
    Engine& e = h.engine();
    Map m;
    m.cutScene = &e.createObject("CutScene");
    m.cutScene->setActive(false);
    m.gameplay = &e.createObject("Gameplay");
    m.gameplay->setActive(false);
    auto hidden = [&](const char* name) {
      SceneObject& o = e.createObject(name, m.cutScene);
      o.setActive(false);
      return &o;
    };
    // Camera, door and clouds are ready for the flight. The pieces made with hidden() wait for the
    // script to show them.
    m.camera = &e.createObject("Outside camera", m.cutScene);
    m.door = &e.createObject("Door", m.cutScene);
    m.clouds = &e.createObject("Clouds", m.cutScene);
    m.character = hidden("Character");
    m.character->add<Animator>().states = {{"Walk"}, {"Idle"}};
    // The character needs a first child, because the jump turns that child and reports the end of
    // the turn to the door.
    e.createObject("Body", m.character);
    m.jumper = hidden("Jumper");
    m.next = hidden("Next");
    m.canvas = hidden("Canvas");
    // Added under the inactive cut scene, so its fields can be filled in before the handler shows
    // the scene and the script starts.
    auto& s = e.createObject("Script", m.cutScene).add<CutSceneScript>();
    s.CutScene = m.cutScene;
    s.Gameplay = m.gameplay;
    s.jumpingCharacter = m.jumper;
    s.Nextbutton = m.next;
    s.Cloudparticles = m.clouds;
    s.Character = m.character;
    s.Door = m.door;
    s.Canvas = m.canvas;
    s.Outsidecamera = m.camera;
    m.script = &s;
    SceneObject& chooser = e.createObject("Handler");
    chooser.setActive(false);  // configured before it chooses
    auto& handler = chooser.add<cutsceneHandler>();
    handler.CutScene = m.cutScene;
    handler.gameplay = m.gameplay;
    chooser.setActive(true);
    return m;
  }

  harness::Harness h{0.125f};  // exact in binary: the 5 s steps end on a frame
};

}  // namespace

TEST_F(CutScenes, PlayOnceAnInstallationAndThePlayContentEveryLaterStart) {
  Map first = startMap();
  EXPECT_TRUE(first.cutScene->activeSelf());
  EXPECT_FALSE(first.gameplay->activeSelf());
  EXPECT_EQ(h.settings().getInt(keys::ShowcutScene), 1);  // stored at once: leaving now skips it next time
  // Well short of the end, so the next start skips the cut scene even though this one was not
  // watched through.
  h.advance(3);

  // The settings outlive the scene, and the stored 1 makes the second handler choose the play
  // content.
  h.engine().newScene("Smokefactory");
  Map again = startMap();
  EXPECT_FALSE(again.cutScene->activeSelf());
  EXPECT_TRUE(again.gameplay->activeSelf());
}

TEST_F(CutScenes, FlightWalkInNextButtonAndJumpFollowTheirTimes) {
  h.engine().time().timeScale = 0;  // a paused screen came before
  Map m = startMap();
  // The receivers join before the first frame, in time for the completion messages of the moves
  // already set up.
  auto& atCamera = m.camera->add<Receiver>();
  auto& atDoor = m.door->add<Receiver>();
  // Must hold before time is advanced: at scale 0 the timed steps below would not move.
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);

  h.advance(5);  // the flight is over
  EXPECT_EQ(atCamera.completions, 1);
  // An exact comparison, as the 5 s flight ends on its fortieth frame.
  EXPECT_EQ(m.camera->transform.localPosition(), (Vec3{5.54f, 0.39f, 14.09f}));
  EXPECT_FALSE(m.camera->activeSelf());
  EXPECT_TRUE(m.canvas->activeSelf());
  EXPECT_FALSE(m.clouds->activeSelf());
  EXPECT_TRUE(m.character->activeSelf());
  EXPECT_TRUE(m.character->get<Animator>()->getBool("walk"));  // the body's walking clip plays

  // Stops one frame short of 10 s, so the two checks of the button pin its appearance to a single
  // frame.
  h.advance(4.875);
  EXPECT_FALSE(m.next->activeSelf());
  h.advance(0.125);  // 10 s after the start
  EXPECT_TRUE(m.next->activeSelf());
  EXPECT_FLOAT_EQ(m.character->transform.localPosition().z, 5.7f);
  EXPECT_EQ(m.character->get<Animator>()->currentState(), "Idle");
  EXPECT_FALSE(m.character->get<Animator>()->getBool("walk"));
  EXPECT_EQ(atDoor.completions, 1);

  // This pause shows that the last 5 s count from the tap and not from the start of the scene.
  h.advance(2.5);  // the player looks a while, then taps
  auto& next = m.next->add<Button>();
  next.addListener(*m.script, [&] { m.script->jumpAndmove(); });
  next.press();
  EXPECT_FALSE(m.next->activeSelf());
  EXPECT_FALSE(m.character->activeSelf());
  EXPECT_TRUE(m.jumper->activeSelf());
  h.advance(1);
  EXPECT_EQ(m.jumper->transform.localPosition(), (Vec3{0, -0.778f, 11.0f}));
  // Together with the second above, 4.875 s since the tap, again one frame before the change.
  h.advance(3.875);
  EXPECT_FALSE(m.gameplay->activeSelf());
  h.advance(0.125);  // 5 s after the tap
  EXPECT_TRUE(m.gameplay->activeSelf());
  EXPECT_FALSE(m.cutScene->activeSelf());
  EXPECT_EQ(atDoor.completions, 2);  // the turn of the character's first child reports to the door too
}

TEST_F(CutScenes, MissingPiecesAreSkippedAndThePlayContentStillComes) {
  // Active from the start and without a handler, so the script runs with just the two references
  // it needs for the handover.
  SceneObject& cut = h.engine().createObject("CutScene");
  SceneObject& play = h.engine().createObject("Gameplay");
  play.setActive(false);
  auto& s = h.engine().createObject("Script", &cut).add<CutSceneScript>();
  s.CutScene = &cut;
  s.Gameplay = &play;
  // Passes the flight and walk steps, whose objects are unset here; they must not stop the script
  // from answering the tap.
  h.advance(10);
  s.jumpAndmove();
  h.advance(5);
  EXPECT_TRUE(play.activeSelf());
  EXPECT_FALSE(cut.activeSelf());
  EXPECT_TRUE(h.logged("CutSceneScript on 'Script': Door is not set"));
}

TEST_F(CutScenes, CutSceneManagerRunsAPausedGameAtNormalSpeed) {
  h.engine().time().timeScale = 0;
  h.engine().createObject("Manager").add<cutscenemanger>();
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);
}

TEST_F(CutScenes, TheBackgroundPathCrossesAndComesBackAtItsHeight) {
  SceneObject& ship = h.engine().createObject("Ship");
  ship.transform.setLocalPosition({0, 40, 0});
  ship.add<MoveForCutScene>();
  const struct {
    Vec3 at;
    Vec3 facing;  // of the next leg, set as this one arrives
  } legs[] = {
      {{223, 40, -189}, {-90, 0, 45}}, {{-93, 40, 162}, {-90, 0, -132}}, {{223, 40, -189}, {-90, 0, 45}}};
  // The third leg repeats the first, which shows the path looping; 60 s are exactly 480 frames.
  for (const auto& leg : legs) {
    h.advance(60);
    EXPECT_EQ(ship.transform.localPosition(), leg.at);
    EXPECT_LT(angleBetween(ship.transform.rotation(), Quat::euler(leg.facing)), 0.05f);
  }
}

TEST_F(CutScenes, TheSharedCutSceneOpensAMapAndHandsOverToItsPlayContent) {
  // "#gameplay" refers to the object by its id. The handler and the script hold separate
  // references to the play content, so a map has to override both.
  ambienttest::TemplateScene map(R"("templates/cutscene.json")", R"(
      { "name": "Gameplay", "id": "gameplay", "active": false },
      { "use": "OpeningCutScene", "overrides": {
          "cutsceneHandler.gameplay": "#gameplay",
          "CutScene/Script/CutSceneScript.Gameplay": "#gameplay" } })");
  map.load(h.engine());
  // The scene switches at the end of this frame; before that there is nothing of the map to look
  // up.
  h.frames(1);
  ASSERT_EQ(h.engine().scene().name(), "Map");
  EXPECT_EQ(h.settings().getInt(keys::ShowcutScene), 1);
  // The next button appears after 10 s, and it is looked up by name, so the wait comes first.
  h.advance(10);
  SceneObject* next = h.engine().find("jumpAndmove");
  ASSERT_NE(next, nullptr);
  next->get<Button>()->press();
  h.advance(5);
  // The lookup serves as the test of being shown: the play content is found, while the cut scene,
  // switched off by the handover, is not.
  EXPECT_TRUE(h.engine().find("Gameplay"));
  EXPECT_FALSE(h.engine().find("CutScene"));
}

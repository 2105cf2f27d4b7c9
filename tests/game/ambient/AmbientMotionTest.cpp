// Spinning, pulsing, drag-to-turn and looping path components.
#include <functional>

#include "game/ambient/Effects.h"
#include "game/ambient/GunPreview.h"
#include "game/ambient/Paths.h"
#include "game/ambient/Spinners.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "tests/game/ambient/AmbientFixture.h"

using namespace engine;
using namespace game;
using ambienttest::offBy;

namespace {

// Runs the ambient motion components on a harness engine and compares the resulting rotations,
// scales and positions with worked values. The fixture tests share one engine with 0.125 s frames,
// so a count of frames is also an exact time; the spinner comparison builds its own engines,
// because there the frame rate is what varies. A test adds a component, sets its fields before the
// next frame reads them, then advances. Rotations are compared by the angle between quaternions,
// so two Euler spellings of one pose count as equal.
struct AmbientMotion : ambienttest::AmbientFixture {};

// The turn a spinner makes in one second at a given frame rate.
Quat turnInOneSecond(const std::function<void(SceneObject&)>& add, float frameTime) {
  // A new engine for each call, so neither time nor objects carry over from one frame rate to the
  // other.
  harness::Harness h(frameTime);
  registerAll(h.engine().registry());
  SceneObject& o = h.engine().createObject("Spinner");
  add(o);
  h.advance(1.0);
  return o.transform.localRotation();
}

}  // namespace

TEST(AmbientSpinners, PerSecondSpinsKeepTheirSpeedAndPerFrameStepsFollowTheFrameRate) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    Vec3 at60, at30;  // Euler angles after one second at each frame rate
  };
  // The two expected columns tell the kinds of spinner apart. A speed per second gives the same
  // angle at both rates, while loadingCircle turns 1 degree a frame: 60 degrees after 60 frames,
  // 30 after 30. The gun case leaves SpinSpeed at its default and turns about y instead of z; the
  // parked case leaves race unset and must stay still.
  const Case cases[] = {
      {"GunsRotation", [](SceneObject& o) { o.add<GunsRotation>().SpinSpeed = 40; }, {0, 40, 0}, {0, 40, 0}},
      {"FanRotation", [](SceneObject& o) { o.add<FanRotation>().SpinSpeed = 30; }, {0, 0, 30}, {0, 0, 30}},
      {"FanRotation on a gun",
       [](SceneObject& o) { o.add<FanRotation>().isgun = true; },
       {0, 100, 0},
       {0, 100, 0}},
      {"cameraRotator", [](SceneObject& o) { o.add<cameraRotator>().speed = 20; }, {0, 20, 0}, {0, 20, 0}},
      {"rotateWheels racing",
       [](SceneObject& o) {
         auto& w = o.add<rotateWheels>();
         w.rotateSpeed = 50;
         w.race = true;
       },
       {50, 0, 0},
       {50, 0, 0}},
      {"rotateWheels parked", [](SceneObject& o) { o.add<rotateWheels>().rotateSpeed = 50; }, {}, {}},
      {"loadingCircle",
       [](SceneObject& o) { o.add<loadingCircle>().rotateSpeed = 1; },
       {0, 0, 60},
       {0, 0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance takes up the rounding of 60 added steps yet stays below one step: the slowest
    // spinner here moves 20 / 60 = 0.33 degrees a frame, so one frame too few would show.
    EXPECT_LT(offBy(turnInOneSecond(c.add, 1.0f / 60), c.at60), 0.05f);
    EXPECT_LT(offBy(turnInOneSecond(c.add, 1.0f / 30), c.at30), 0.05f);
  }
}

TEST_F(AmbientMotion, RotatorFlattensTiltsAndAddsItsCurveEachFrame) {
  SceneObject& o = make("Turntable");
  // The x and z tilts are there to be removed; the 10 degrees about y must survive as the starting
  // angle.
  o.transform.setEulerAngles({30, 10, 20});
  auto& r = o.add<Rotator>();
  r.curve.keys = {{0, 1}, {1, 3}};
  r.speed = 2;
  // Time advances before the curve is read, so the first reading is 1.25 at 0.125 s, not 1 at
  // zero. The four readings add up to 6.5, times speed 2 is 13, and the yaw ends at 23 degrees.
  // Frame time does not scale the step.
  h.frames(4);  // time 0.5: the curve reads 2, each frame adding curve × speed about y
  EXPECT_FLOAT_EQ(r.time, 0.5f);
  EXPECT_LT(offBy(o.transform.rotation(), {0, 10 + 2 * (1.25f + 1.5f + 1.75f + 2.0f), 0}), 0.05f);
}

TEST_F(AmbientMotion, CameraRotatorStartsAPausedScreenAgain) {
  h.engine().time().timeScale = 0;
  make("Camera").add<cameraRotator>();
  // No frame has run yet, so adding the component is enough to restore the time scale.
  EXPECT_EQ(h.engine().time().timeScale, 1.0f);
}

TEST_F(AmbientMotion, ScaleToShrinksAndGrowsInTheFrameItReachesTheFloor) {
  SceneObject& o = make("Badge");
  auto& s = o.add<ScaleTo>();
  // A step for each frame, not a speed per second: a 0.125 s frame still moves the scale by the
  // full 0.25.
  s.Speed = 0.25f;
  s.ScaleDown = 0.5f;
  s.ScaleUp = 1.5f;
  // Frame 2 reaches the floor and grows back at once; frame 5 reaches the top.
  const float expected[] = {0.75f, 0.75f, 1.0f, 1.25f, 1.5f, 1.25f};
  // From scale 1 the second frame goes 0.75, 0.5 and back to 0.75. The top has no such double
  // step: 1.5 stands for a frame and the sixth frame comes down to 1.25.
  for (float x : expected) {
    h.frames(1);
    Vec3 scale = o.transform.localScale();
    EXPECT_FLOAT_EQ(scale.x, x);
    EXPECT_FLOAT_EQ(scale.y, x);
    EXPECT_EQ(scale.z, 0.0f);
  }
}

TEST_F(AmbientMotion, GunRotatorReturnsToRestOnlyUntilTheFirstDrag) {
  SceneObject& gun = make("Gun");
  gun.transform.setEulerAngles({0, 90, 0});
  // Locked and hidden beforehand, so the two checks below can pass only if adding the component
  // releases the cursor.
  controls->setCursorLocked(true);
  controls->setCursorVisible(false);
  auto& r = gun.add<gunRotator>();
  r.smoothTime = 0.5f;
  EXPECT_FALSE(controls->cursorLocked());
  EXPECT_TRUE(controls->cursorVisible());
  // With smoothTime 0.5 a frame covers half of the angle left, 90 to 45. Forty more halvings leave
  // far less than the tolerance.
  h.frames(1);
  EXPECT_LT(offBy(gun.transform.rotation(), {0, 45, 0}), 0.05f);
  h.frames(40);
  EXPECT_LT(offBy(gun.transform.rotation(), {}), 0.05f);

  controls->addLook({100, 0});  // "Mouse X" reads 10 in the next frame
  h.frames(1);
  // Called after the frame, when the look input can be read. The reading of 10 becomes a turn of
  // -50 degrees about y.
  r.Drag();
  EXPECT_TRUE(r.gunResetBool);
  EXPECT_LT(offBy(gun.transform.rotation(), {0, -50, 0}), 0.05f);
  // The same 40 frames that brought the gun to rest earlier must now leave it where the drag put
  // it.
  h.frames(40);
  EXPECT_LT(offBy(gun.transform.rotation(), {0, -50, 0}), 0.05f);
}

TEST_F(AmbientMotion, DragCodeLeavesTheGunOnItsStandAfterEndDragWhateverTheDragDid) {
  SceneObject& stand = make("Stand");
  // The stand is moved and turned so that world and local values differ; the resting pose checked
  // at the end is in world coordinates.
  stand.transform.setPosition({3, -1, 4});
  stand.transform.setEulerAngles({0, 30, 0});
  SceneObject& gun = make("Gun", &stand);
  SceneObject& panel = make("Panel");
  panel.setActive(false);
  auto& d = make("Preview").add<dragCode>();
  d.gun = &gun;
  d.Panel = &panel;

  // Dragged by a screen area, as the store screens do it.
  SceneObject& canvas = make("Canvas");
  canvas.add<Canvas>();
  SceneObject& area = make("Drag area", &canvas);
  area.add<RectTransform>().sizeDelta = {400, 400};
  auto& relay = area.add<DragRelay>();
  // The relay names the operation as text, so this also covers dragCode's methods being reachable
  // by name.
  relay.drag.push_back({.component = &d, .object = {}, .op = "Drag", .arg = {}});
  relay.endDrag.push_back({.component = &d, .object = {}, .op = "EndDrag", .arg = {}});
  UiScreen& screen = UiScreen::of(h.engine());
  Vec2 middle{640, 360};
  screen.pointerDown(1, middle);
  for (int i = 1; i <= 3; ++i) {
    screen.pointerDrag(1, middle + Vec2{60.0f * i, 0});
    h.frames(1);
  }
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(gun.transform.localScale().x, 1.4f);
  // Before the drag the gun's world rotation was the stand's 30 degrees about y.
  EXPECT_GT(offBy(gun.transform.rotation(), {0, 30, 0}), 1.0f);  // it turned with the drag

  screen.pointerUp(1, middle + Vec2{180, 0});
  // A move tween still running would pull the gun off its resting place during these frames.
  h.frames(3);  // the move tweens of the drag were stopped with the release
  EXPECT_FALSE(panel.activeSelf());
  Vec3 p = gun.transform.position();
  EXPECT_NEAR(p.x, 0.15f, 1e-5f);
  EXPECT_NEAR(p.y, 0.09f, 1e-5f);
  EXPECT_NEAR(p.z, 1.09f, 1e-5f);
  EXPECT_EQ(gun.transform.localScale(), Vec3::one());
  EXPECT_LT(offBy(gun.transform.rotation(), {0, -90, 0}), 0.05f);
}

TEST_F(AmbientMotion, PathsLoopTheirLegsInTheParentsCoordinatesAtTheirOwnHeight) {
  struct Leg {
    float x, z;
    Vec3 facingAfter;  // the next leg faces its way the moment this one arrives
  };
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    float seconds;
    std::vector<Leg> legs;
  };
  const Case cases[] = {
      {"HeliCopterMove",
       [](SceneObject& o) { o.add<HeliCopterMove>(); },
       60,
       {{-113, -162, {-90, 0, 145}}, {210.6f, 190, {-90, 0, -45}}, {-113, -162, {-90, 0, 145}}}},
      {"TriAngularMove",
       [](SceneObject& o) { o.add<TriAngularMove>(); },
       5,
       {{-6.9f, 168.7f, {0, -90, 0}},
        {-104.6f, 167, {0, 20, 0}},
        {-85.49139f, 254.56076f, {0, 145, 0}},
        {-6.9f, 168.7f, {0, -90, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& map = make("Map");
    // An offset parent makes local and world positions differ, so a path that moved in world
    // coordinates would miss its corners.
    map.transform.setPosition({100, 0, 100});
    SceneObject& o = make("Vehicle", &map);
    o.transform.setLocalPosition({0, 25, 0});
    c.add(o);
    for (const Leg& leg : c.legs) {
      // Both durations are whole numbers of 0.125 s frames, 480 and 40, so the position can be
      // compared exactly on arrival. The last leg listed repeats the first, which proves that the
      // path loops.
      h.advance(c.seconds);
      EXPECT_EQ(o.transform.localPosition(), (Vec3{leg.x, 25, leg.z}));
      EXPECT_LT(offBy(o.transform.rotation(), leg.facingAfter), 0.05f);
    }
    h.engine().destroy(map);
    h.frames(1);
  }
}

TEST_F(AmbientMotion, ItweenEffectTurnsThenRestsOverAndOver) {
  SceneObject& o = make("Ornament");
  // The samples lie 0.75 s apart and alternate, so the expected cycle of turning and resting
  // repeats every 1.5 s.
  o.add<ItweenEffect>();
  // Well away from its rest pose, or at it.
  expectTimeline({{0.375, true}, {1.125, false}, {1.875, true}, {2.625, false}, {3.375, true}},
                 [&] { return offBy(o.transform.rotation(), {}) > 90.0f; });
}

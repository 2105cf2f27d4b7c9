// Self-hiding, blinking and flickering effects, facing components and the button helpers.
#include "game/ambient/Effects.h"
#include "game/ambient/Facing.h"
#include "game/ambient/SceneButtons.h"
#include "platform/engine/content/ContentSceneSource.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/ui/Image.h"
#include "tests/game/ambient/AmbientFixture.h"

using namespace engine;
using namespace game;
using ambienttest::offBy;

namespace {

// The fixture's argument is the frame time: one frame is 0.05 s. The waits in these tests stop a
// little before and a little after a moment, so that rounding to whole frames can't change the
// result.
struct AmbientEffects : ambienttest::AmbientFixture {
  AmbientEffects() : AmbientFixture(0.05f) {}

  // Adds up the plays of the one click clip; the comparison counts as 1 or 0, so other sounds
  // don't matter.
  int clicks() const {
    int n = 0;
    for (const auto& p : audio->plays()) n += p.clip == "button_back_click";
    return n;
  }
};

// Moves in its update, before the late updates.
struct Walker : Component {
  void onUpdate() override { transform().translate({1, 0, 0}, true); }
};

}  // namespace

TEST_F(AmbientEffects, ParticleScriptHidesHalfASecondAfterEachShowing) {
  SceneObject& blood = make("Blood");
  // The object is hidden before the script is added, so that the first pass of the loop is a real
  // showing like the later ones.
  blood.setActive(false);
  blood.add<particleScript>();
  for (int showing = 0; showing < 3; ++showing) {
    SCOPED_TRACE(showing);
    blood.setActive(true);
    h.advance(0.45);
    EXPECT_TRUE(blood.activeSelf());
    h.advance(0.1);
    EXPECT_FALSE(blood.activeSelf());
    // The object stays hidden for a second before it is shown again. The next pass needs the full
    // half second once more, so the delay must start anew with each showing and can't run only
    // once.
    h.advance(1.0);
  }
}

TEST_F(AmbientEffects, DeactiveSceneObjectHidesItselfAfterItsTimer) {
  SceneObject& banner = make("Banner");
  banner.add<DeactiveSceneObject>().Timer = 2;
  h.advance(1.9);
  EXPECT_TRUE(banner.activeSelf());
  h.advance(0.2);
  EXPECT_FALSE(banner.activeSelf());
}

TEST_F(AmbientEffects, LightnigObjFlickersOnTheOverlappingRepeatAndChain) {
  SceneObject& sign = make("Sign");
  auto& image = sign.add<Image>();
  sign.add<lightnigObj>();
  // Lit at 0.01 s, dark at 0.41, lit again at 0.81 by the chain, dark at 1.21, and so on.
  expectTimeline({{0.2, true}, {0.5, false}, {0.9, true}, {1.3, false}, {1.7, true}},
                 [&] { return image.enabled(); });
  // The count carries on from the last point of the timeline. A change every 0.4 s over the
  // remaining 18.3 s gives about 45, so more than 30 leaves room for frame rounding but fails if
  // the flicker stops halfway.
  double now = 1.7;
  int changes = 0;
  for (bool was = image.enabled(); now < 20; now += 0.05) {
    h.frames(1);
    changes += image.enabled() != was;
    was = image.enabled();
  }
  EXPECT_GT(changes, 30);  // it never settles
}

TEST_F(AmbientEffects, LightAnimationLoopsSwitchesOffOrHoldsAtTheEndOfItsCurve) {
  h.setFrameTime(0.125f);  // the curve's end falls on a frame
  struct Case {
    const char* name;
    bool loop, disable;
    bool enabledAfter;
    float intensityAfter;
  };
  const Case cases[] = {
      {"loops", true, false, true, 0.7f},
      {"switches off", false, true, false, 2.0f},
      {"holds", false, false, true, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& lamp = make(c.name);
    auto& light = lamp.add<Light>();
    auto& anim = lamp.add<LightAnimation>();
    // The curve rises from 0 to 2 in one second. At 0.125 s a frame the fourth frame reads it at
    // 0.375 s, which gives 0.75, and the ninth at 1 s, which gives 2.
    anim.lightIntenseCurve.keys = {{0, 0}, {1, 2}};
    anim.m_DefaultIntensity = 0.7f;
    anim.m_LoopAnimation = c.loop;
    anim.disableOnAnimEnd = c.disable;
    h.frames(4);  // the first frame reads the curve at 0
    EXPECT_FLOAT_EQ(light.intensity, 0.75f);
    h.frames(5);  // the ninth reads it at its last key
    EXPECT_FLOAT_EQ(light.intensity, 2.0f);
    EXPECT_TRUE(light.enabled());
    // The tenth frame is where the three cases part. A loop puts the light back to its default of
    // 0.7 for this frame, disableOnAnimEnd switches the light off but leaves its intensity at 2,
    // and without either the last value stays.
    h.frames(1);
    EXPECT_EQ(light.enabled(), c.enabledAfter);
    EXPECT_FLOAT_EQ(light.intensity, c.intensityAfter);
    h.frames(2);
    // After the frame at the default, the loop reads the curve at 0 and then at 0.125 s, hence
    // 0.25.
    EXPECT_FLOAT_EQ(light.intensity, c.loop ? 0.25f : 2.0f);  // a loop runs the curve again
    h.engine().destroy(lamp);
  }
}

TEST_F(AmbientEffects, MissingPiecesAreToldOnceAndSkipped) {
  SceneObject& lamp = make("Lamp");
  auto& light = lamp.add<Light>();
  light.intensity = 0.3f;
  lamp.add<LightAnimation>();  // a curve without keys
  make("Camera").add<CameraTarget>();
  make("Sign").add<lightnigObj>();  // no image
  // Three seconds are 60 frames, so a component that complained in each update would log its line
  // many times over, not once. The light's intensity must also come through untouched, not drop to
  // what an empty curve would give.
  h.advance(3);
  EXPECT_EQ(light.intensity, 0.3f);
  for (const char* line :
       {"LightAnimation on 'Lamp': lightIntenseCurve is not set",
        "CameraTarget on 'Camera': m_TargetOffset is not set", "lightnigObj on 'Sign': Image is not set"})
    EXPECT_EQ(std::count_if(h.log().begin(), h.log().end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1)
        << line;
}

TEST_F(AmbientEffects, CameraTargetFacesWhereItsTargetMovedToInTheSameFrame) {
  SceneObject& target = make("Target");
  target.transform.setPosition({0, 0, 10});
  // The target moves one unit sideways in its update, from (0, 0, 10) to (1, 0, 10). A camera at
  // the origin that turned before this step would still face the old place, and the dot product
  // would be about 0.995, far outside the tolerance. The camera therefore has to turn in the late
  // update.
  target.add<Walker>();
  auto& cam = make("Camera").add<CameraTarget>();
  cam.m_TargetOffset = &target;
  h.frames(1);
  Vec3 toTarget = target.transform.position() - cam.transform().position();
  EXPECT_NEAR(dot(cam.transform().forward(), toTarget.normalized()), 1.0f, 1e-5f);
}

TEST_F(AmbientEffects, LookAtFacesWhatItIsHandedAndIgnoresNothing) {
  auto& look = make("Kill camera").add<lookAt>();
  SceneObject& target = make("Target");
  target.transform.setPosition({10, 0, 0});
  look.getTransform(&target);
  // Something straight along x is a quarter turn from the forward axis, z, hence the yaw of 90
  // degrees.
  EXPECT_LT(offBy(look.transform().rotation(), {0, 90, 0}), 0.05f);
  // Null is allowed and means no change: the rotation from the call before must still be there.
  look.getTransform(nullptr);
  EXPECT_LT(offBy(look.transform().rotation(), {0, 90, 0}), 0.05f);
}

TEST_F(AmbientEffects, ButtonClickGivesEachButtonOneClickHoweverLongTheSceneRuns) {
  SceneObject& sound = make("Click");
  auto& source = sound.add<AudioSource>();
  source.clip.name = "button_back_click";
  make("Sound").add<buttonClick>().clickSoundClip = &source;
  auto& play = make("Play").add<Button>();
  SceneObject& hidden = make("Hidden");
  hidden.setActive(false);
  auto& later = hidden.add<Button>();

  // The minute of running time matters: if the click were attached to a button again on later
  // frames, one press would by now play it many times.
  h.advance(60);
  play.press();
  EXPECT_EQ(clicks(), 1);

  // Buttons shown or made after the start get the click from their first frame on.
  hidden.setActive(true);
  auto& made = make("Made").add<Button>();
  // A button that appears while the scene runs is found during a frame, so a press before this one
  // would be silent.
  h.frames(1);
  later.press();
  made.press();
  // One click from before and one from each of the two new buttons make three. The press after
  // five more seconds adds exactly one again.
  EXPECT_EQ(clicks(), 3);
  h.advance(5);
  made.press();
  EXPECT_EQ(clicks(), 4);
}

TEST_F(AmbientEffects, DummyscriptLoadsReportTheMissingSceneAndStay) {
  // The scenes are looked up in the project's real content folder, which has neither of the two
  // names.
  h.engine().setSceneSource(std::make_unique<ContentSceneSource>(std::string(GAME_SOURCE_DIR) + "/content"));
  auto& buttons = make("Buttons").add<dummyscript>();
  struct Case {
    void (dummyscript::*load)();
    const char* scene;
  };
  for (const Case& c : {Case{&dummyscript::LoadEnv1, "Gameplay"}, Case{&dummyscript::LoadEnv2, "parking"}}) {
    SCOPED_TRACE(c.scene);
    (buttons.*c.load)();
    // The load is carried out as frames run, so the message and the unchanged scene are checked
    // only after them. A failed load must leave the running scene in place.
    h.frames(2);
    EXPECT_EQ(h.engine().scene().name(), "Test");
    EXPECT_TRUE(h.logged(std::string("Scene '") + c.scene + "' couldn't be loaded"));
  }
}

// Touch controls: one-frame press and release edges, held buttons, stick and look axes, the
// process-wide scope toggle and the on-screen components that feed them.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/SafeAreaFrame.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchTypes.h"
#include "support/Harness.h"

using namespace engine;
using touch::Control;

namespace {

// Drives the touch input layer the way a game frame does: a test writes input, steps the harness,
// then reads the result. Raw writes such as setHeld, press, setStick and addLook, or the on-screen
// components that feed them, gather between frames; h.frames publishes them as a snapshot with its
// edges. An assertion on a control therefore needs a frame after the write. The harness member
// stands before the controls reference because members are built in order and the reference is
// taken from its engine.
class Touch : public ::testing::Test {
 protected:
  void SetUp() override { touch::registerTouch(h.engine().registry()); }
  struct Seen {
    bool held, pressed, released;
    bool operator==(const Seen&) const = default;
  };
  Seen seen(Control c) const { return {controls.held(c), controls.pressed(c), controls.released(c)}; }

  harness::Harness h;
  touch::TouchControls& controls = touch::addTouchControls(h.engine());
};

// Reads one field from scene-file JSON the way the loader does, failing with its message.
struct ThrowingContext : FieldContext {
  // Throwing turns a rejected value into something EXPECT_THROW can see, and keeps the promise of
  // noreturn: the reader never carries on with a bad value.
  [[noreturn]] void fail(const std::string& message) override { throw std::runtime_error(message); }
  void resolveRef(const std::string&, const std::type_info*, std::function<bool(Trackable*)>) override {}
  SceneObject* resolveTemplate(const std::string&) override { return nullptr; }
};

}  // namespace

TEST_F(Touch, PressesAndReleasesAreOneFrameEdgesOfTheSnapshot) {
  controls.setHeld(Control::Fire, true);
  EXPECT_EQ(seen(Control::Fire), (Seen{false, false, false}));  // nothing until the next frame
  h.frames(1);
  EXPECT_EQ(seen(Control::Fire), (Seen{true, true, false}));
  controls.setHeld(Control::Fire, true);  // held again: no second press
  h.frames(1);
  EXPECT_EQ(seen(Control::Fire), (Seen{true, false, false}));
  controls.setHeld(Control::Fire, false);
  h.frames(1);
  EXPECT_EQ(seen(Control::Fire), (Seen{false, false, true}));
  h.frames(1);
  EXPECT_EQ(seen(Control::Fire), (Seen{false, false, false}));

  // Down and up between two frames still counts, once; other controls are untouched.
  controls.press(Control::Reload);
  controls.press(Control::Reload);
  h.frames(1);
  // Not held although both edges are set: a tap shorter than a frame shows up in pressed and
  // released, so code polling held alone would miss it.
  EXPECT_EQ(seen(Control::Reload), (Seen{false, true, true}));
  EXPECT_EQ(seen(Control::Jump), (Seen{false, false, false}));
  h.frames(1);
  EXPECT_EQ(seen(Control::Reload), (Seen{false, false, false}));

  controls.setPointer(true, {100, 200});
  h.frames(1);
  EXPECT_TRUE(controls.pointerDown());
  EXPECT_EQ(controls.pointerPosition(), (Vec2{100, 200}));
  controls.setPointer(false, {120, 200});
  h.frames(1);
  EXPECT_TRUE(controls.pointerUp());
  EXPECT_FALSE(controls.pointerHeld());
}

TEST_F(Touch, StickAndLookAxes) {
  // Length 5, so the stick is cut back to the unit circle with its direction kept: 3/5 = 0.6 and
  // 4/5 = 0.8.
  controls.setStick({3, 4});
  controls.addLook({10, -4});
  controls.addLook({5, 0});
  controls.addLook({NAN, 1});  // a broken reading is dropped, not smeared over the view
  h.frames(1);
  EXPECT_NEAR(controls.stick().x, 0.6f, 1e-6f);
  EXPECT_NEAR(controls.stick().y, 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(controls.axis("Mouse X"), 15 * touch::TouchControls::kDefaultLookScale);
  // The drags add up to -4 + 0. The 1 that came with the NAN is dropped along with it, otherwise
  // this would be -3.
  EXPECT_FLOAT_EQ(controls.axis("Mouse Y"), -4 * touch::TouchControls::kDefaultLookScale);
  EXPECT_EQ(controls.axis("Mouse Z"), 0.0f);
  h.frames(1);
  EXPECT_EQ(controls.axis("Mouse X"), 0.0f);  // a drag lasts one frame; the stick stays
  EXPECT_NEAR(controls.stick().x, 0.6f, 1e-6f);
  // A broken stick reading centres the stick instead of leaving the last good 0.6 in place, which
  // would keep the player walking.
  controls.setStick({NAN, 0});
  h.frames(1);
  EXPECT_EQ(controls.stick(), (Vec2{0, 0}));
}

TEST_F(Touch, ScopeFlagFollowsItsToggleAcrossScenes) {
  SceneObject& panel = h.engine().createObject("Touch-Panel");
  auto& scope = panel.add<touch::TouchButton>();
  scope.markAsScopeToggle();
  EXPECT_FALSE(touch::TouchControls::scopeOn());
  // Three taps, an odd number, so the flag ends up on for the checks after the loop.
  const bool expected[] = {true, false, true};
  for (bool on : expected) {
    scope.touchDown();
    scope.touchUp();
    h.frames(1);
    EXPECT_EQ(touch::TouchControls::scopeOn(), on);
  }
  h.frames(3);
  EXPECT_TRUE(touch::TouchControls::scopeOn());
  h.engine().newScene("Next");
  EXPECT_TRUE(touch::TouchControls::scopeOn());  // one flag for the whole process
  // A second engine with the touch types registered starts with the flag off, so a scope left on
  // by one game does not carry into the next.
  harness::Harness fresh;
  touch::registerTouch(fresh.engine().registry());
  EXPECT_FALSE(touch::TouchControls::scopeOn());
}

TEST_F(Touch, OnScreenComponentsFeedTheControlsAndLetGoWhenHidden) {
  SceneObject& panel = h.engine().createObject("Touch-Panel");
  auto& fire = panel.add<touch::TouchButton>();
  auto& stick = panel.add<touch::MoveStick>();
  auto& look = panel.add<touch::LookArea>();
  // Scales the drag before it reaches the controls: 3 across becomes 6 on the look axis.
  look.sensitivity = 2;
  fire.touchDown();
  stick.floating = true;
  stick.touchStart({300, 300});
  stick.touchMove({340, 300});
  look.drag({3, 1});
  h.frames(1);
  EXPECT_TRUE(controls.held(Control::Fire));
  EXPECT_NEAR(controls.stick().x, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(controls.axis("Mouse X"), 6 * touch::TouchControls::kDefaultLookScale);
  // No touchUp, release or end of drag comes first: hiding the panel alone has to free the button,
  // with a proper release edge, and centre the stick.
  panel.setActive(false);
  h.frames(1);
  EXPECT_EQ(seen(Control::Fire), (Seen{false, false, true}));
  EXPECT_EQ(controls.stick(), (Vec2{0, 0}));
}

TEST_F(Touch, ALatchedButtonHoldsItsControlFromOneTapToTheNext) {
  SceneObject& panel = h.engine().createObject("Touch-Panel");
  auto& aim = panel.add<touch::TouchButton>();
  aim.control = Control::Aim;
  aim.latch = true;
  const bool heldAfterTap[] = {true, false, true};
  for (bool held : heldAfterTap) {
    aim.touchDown();
    h.frames(1);
    aim.touchUp();
    h.frames(1);
    EXPECT_EQ(controls.held(Control::Aim), held);
  }
  panel.setActive(false);  // a latched button that disappears lets go too
  h.frames(1);
  EXPECT_FALSE(controls.held(Control::Aim));
  panel.setActive(true);
  // Hiding cleared the latch, so this touch switches it on. Had the latch survived, the same touch
  // would have switched it off.
  aim.touchDown();
  h.frames(1);
  EXPECT_TRUE(controls.held(Control::Aim));
}

TEST_F(Touch, ControlsByName) {
  // The round trip fails if two controls share a name or one has a name that cannot be read back.
  for (std::size_t i = 0; i < touch::kControlCount; ++i) {
    auto c = static_cast<Control>(i);
    EXPECT_EQ(touch::controlFromName(touch::controlName(c)), c);
  }
  EXPECT_EQ(touch::controlFromName("firemode"), Control::FireMode);
  EXPECT_EQ(touch::controlFromName("Fire"), std::nullopt);
  EXPECT_EQ(touch::controlFromName(""), std::nullopt);

  const FieldInfo* field = h.engine().registry().find("TouchButton")->field("control");
  ASSERT_NE(field, nullptr);
  touch::TouchButton button;
  ThrowingContext context;
  field->read(button, nlohmann::json("grenade"), context);
  EXPECT_EQ(button.control, Control::Grenade);
  EXPECT_THROW(field->read(button, nlohmann::json("bazooka"), context), std::runtime_error);
  // A number is refused, not taken as an enum index. The JSON library's own type error is not a
  // std::runtime_error, so letting that escape would fail here too.
  EXPECT_THROW(field->read(button, nlohmann::json(3), context), std::runtime_error);
}

TEST_F(Touch, AFloatingStickCentresWhereTheThumbLandsAndFollowsItPastTheRim) {
  SceneObject& panel = h.engine().createObject("Touch-Panel");
  auto& stick = panel.add<touch::MoveStick>();
  stick.floating = true;
  // Full push is 80 from the centre, so the second step gives 40 / 80 = 0.5. At 500 the centre
  // trails 80 behind, at 420, and going back to 400 gives -20 / 80 = -0.25.
  stick.radius = 80;
  struct Step {
    Vec2 finger;
    float stickX;
  };
  // Lands, pushes half, slides far right (full push, the centre dragged along to 420), then turns
  // back: the stick answers at once instead of waiting for the thumb to cross the old centre.
  const Step steps[] = {{{300, 300}, 0}, {{340, 300}, 0.5f}, {{500, 300}, 1}, {{400, 300}, -0.25f}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    if (i == 0)
      stick.touchStart(steps[i].finger);
    else
      stick.touchMove(steps[i].finger);
    h.frames(1);
    EXPECT_NEAR(controls.stick().x, steps[i].stickX, 1e-5f) << "step " << i;
  }
  EXPECT_NEAR(stick.centre().x, 420, 1e-3f);
  stick.release();
  h.frames(1);
  EXPECT_EQ(controls.stick(), (Vec2{0, 0}));
  EXPECT_FALSE(stick.touched());
}

TEST_F(Touch, TwoButtonsOfOneControlHoldItWhileEitherIsDown) {
  SceneObject& panel = h.engine().createObject("Touch-Panel");
  auto& right = panel.add<touch::TouchButton>();
  auto& left = panel.add<touch::TouchButton>();
  right.touchDown();
  left.touchDown();
  // Both buttons keep the default control, Fire. A plain flag would be cleared by this first lift
  // while the left thumb is still down.
  right.touchUp();
  h.frames(1);
  EXPECT_TRUE(controls.held(Control::Fire));
  left.touchUp();
  h.frames(1);
  EXPECT_FALSE(controls.held(Control::Fire));
  // If holders were simply counted, this stray lift would take the count to -1 and the next press
  // would bring it to 0, leaving Fire unheld.
  left.touchUp();  // a second release takes nothing from the next press
  right.touchDown();
  h.frames(1);
  EXPECT_TRUE(controls.held(Control::Fire));
}

TEST_F(Touch, TheSafeAreaKeepsItsFrameInsideTheInsets) {
  EXPECT_EQ(controls.safeArea(), touch::SafeArea{});
  controls.setSafeArea({80, 20, NAN, -5});  // broken and negative edges count as none
  EXPECT_EQ(controls.safeArea(), (touch::SafeArea{80, 20, 0, 0}));
  controls.setSafeArea({80, 20, 30, 10});

  UiScreen::of(h.engine()).setSize(1600, 720);
  SceneObject& hud = h.engine().createObject("HUD");
  hud.add<Canvas>().designSize = {800, 360};  // laid out at half the screen's pixels
  SceneObject& safe = h.engine().createObject("Safe Area", &hud);
  safe.add<touch::SafeAreaFrame>().fit();
  // Insets are screen pixels while the canvas lays out at a scale of 1600 / 800 = 2, so the frame
  // has to convert them; used as canvas units, the left edge would land at 160. Width is 1600 - 80
  // - 20 = 1500 and height 720 - 30 - 10 = 680.
  EXPECT_EQ(frameOf(safe).onScreen(), (ScreenRect{80, 10, 1500, 680}));
}

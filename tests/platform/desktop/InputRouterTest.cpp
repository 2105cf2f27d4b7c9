// Window events reach the UI, the on-screen controls and the touch controls as a player expects:
// a finger keeps what it pressed, a touch is never a mouse click too, keys and the mouse stand in
// for the controls, typing goes to the focused field.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/desktop/InputRouter.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/LookArea.h"
#include "platform/touch/MoveStick.h"
#include "platform/touch/TouchButton.h"
#include "support/Harness.h"

namespace {

using engine::Vec2;
using touch::Control;

constexpr int kW = 1280, kH = 720;

// Screen pixels, y up, to what SDL events carry.
SDL_Event finger(Uint32 type, SDL_FingerID id, Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = at.x / kW;
  e.tfinger.y = 1 - at.y / kH;
  return e;
}

SDL_Event mouse(Uint32 type, Vec2 at, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<Sint32>(at.x);
  e.button.y = static_cast<Sint32>(kH - at.y);
  return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

class InputRouterTest : public ::testing::Test {
 protected:
  harness::Harness h;
  engine::Engine& e = h.engine();
  touch::TouchControls& controls = touch::addTouchControls(e);
  desktop::InputRouter router{e};
  engine::SceneObject& canvas = e.createObject("Canvas");
  int clicks = 0;

  InputRouterTest() {
    engine::UiScreen::of(e).setSize(kW, kH);
    router.setSizes(kW, kH, kW, kH);
    canvas.add<engine::Canvas>();
    // A look area over the right half, drawn first and with no image: buttons lie on top of it.
    element("Look", {960, 360}, {640, 720}).add<touch::LookArea>();
    control("Fire", Control::Fire, {1100, 200});
    control("Jump", Control::Jump, {1100, 400});
    element("Stick", {200, 200}, {200, 200}).add<touch::MoveStick>().radius = 100;
    engine::SceneObject& play = element("Play", {640, 600}, {200, 80});
    play.add<engine::Image>();
    auto& button = play.add<engine::Button>();
    button.addListener(button, [this] { ++clicks; });
  }

  engine::SceneObject& element(const char* name, Vec2 centre, Vec2 size) {
    engine::SceneObject& o = e.createObject(name, &canvas);
    auto& rect = o.add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return o;
  }
  void control(const char* name, Control c, Vec2 centre) {
    engine::SceneObject& o = element(name, centre, {120, 120});
    o.add<engine::Image>();
    o.add<touch::TouchButton>().control = c;
  }
  void send(const SDL_Event& event) { router.handle(event); }
  void frame() { h.frames(1); }
};

TEST_F(InputRouterTest, EachFingerKeepsTheControlItFirstPressed) {
  send(finger(SDL_FINGERDOWN, 7, {1100, 200}));    // fire
  send(finger(SDL_FINGERDOWN, 8, {200, 250}));     // stick, half pushed up
  send(finger(SDL_FINGERDOWN, 9, {800, 300}));     // look area
  send(finger(SDL_FINGERMOTION, 7, {1100, 400}));  // over jump now
  send(finger(SDL_FINGERMOTION, 9, {830, 290}));   // a drag of (30, -10)
  frame();
  EXPECT_TRUE(controls.held(Control::Fire));
  EXPECT_FALSE(controls.held(Control::Jump));
  EXPECT_NEAR(controls.stick().y, 0.5f, 1e-4f);
  EXPECT_NEAR(controls.lookPixels().x, 30, 1e-3f);
  EXPECT_NEAR(controls.lookPixels().y, -10, 1e-3f);

  send(finger(SDL_FINGERUP, 7, {1100, 400}));
  send(finger(SDL_FINGERUP, 8, {200, 250}));
  frame();
  EXPECT_FALSE(controls.held(Control::Fire));
  EXPECT_FALSE(controls.held(Control::Jump));
  EXPECT_EQ(controls.stick(), Vec2{});
}

TEST_F(InputRouterTest, AThumbOnFireMayDragToLookAndAFloatingStickCentresUnderIt) {
  e.find("Fire")->get<touch::TouchButton>()->dragLooks = true;
  auto* stick = e.find("Stick")->get<touch::MoveStick>();
  stick->floating = true;
  send(finger(SDL_FINGERDOWN, 1, {1100, 200}));
  send(finger(SDL_FINGERMOTION, 1, {1080, 215}));
  send(finger(SDL_FINGERDOWN, 2, {150, 160}));    // off the stick's middle: it centres here
  send(finger(SDL_FINGERMOTION, 2, {150, 110}));  // half a push down
  frame();
  EXPECT_TRUE(controls.held(Control::Fire));
  EXPECT_NEAR(controls.lookPixels().x, -20, 1e-3f);
  EXPECT_NEAR(controls.lookPixels().y, 15, 1e-3f);
  EXPECT_NEAR(controls.stick().y, -0.5f, 1e-4f);
  EXPECT_NEAR(controls.stick().x, 0, 1e-4f);
}

TEST_F(InputRouterTest, ATouchIsNeverAlsoAMouseClick) {
  send(mouse(SDL_MOUSEBUTTONDOWN, {640, 600}, SDL_TOUCH_MOUSEID));
  send(mouse(SDL_MOUSEBUTTONUP, {640, 600}, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(clicks, 0);
  send(finger(SDL_FINGERDOWN, 1, {640, 600}));
  send(finger(SDL_FINGERUP, 1, {640, 600}));
  EXPECT_EQ(clicks, 1);
  send(mouse(SDL_MOUSEBUTTONDOWN, {640, 600}));
  send(mouse(SDL_MOUSEBUTTONUP, {640, 600}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(InputRouterTest, TheMouseDrivesOnScreenControlsUnlockedAndFiresAndLooksLocked) {
  send(mouse(SDL_MOUSEBUTTONDOWN, {1100, 200}));
  frame();
  EXPECT_TRUE(controls.held(Control::Fire));
  send(mouse(SDL_MOUSEBUTTONUP, {1100, 200}));
  frame();
  EXPECT_FALSE(controls.held(Control::Fire));

  controls.setCursorLocked(true);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.xrel = 12;
  move.motion.yrel = 5;  // down the screen: the look axis goes negative
  send(move);
  send(mouse(SDL_MOUSEBUTTONDOWN, {640, 600}));  // over the Play button, but the cursor is captured
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(controls.held(Control::Fire));
  EXPECT_EQ(controls.lookPixels(), (Vec2{12, -5}));
  send(mouse(SDL_MOUSEBUTTONUP, {640, 600}));
  frame();
  EXPECT_FALSE(controls.held(Control::Fire));
}

TEST_F(InputRouterTest, KeysHoldTheirControlsAndMoveTheStick) {
  struct Case {
    SDL_Scancode key;
    Control control;
  };
  for (Case c : {Case{SDL_SCANCODE_R, Control::Reload},
                 {SDL_SCANCODE_SPACE, Control::Jump},
                 {SDL_SCANCODE_C, Control::Crouch},
                 {SDL_SCANCODE_LSHIFT, Control::Sprint},
                 {SDL_SCANCODE_V, Control::Melee},
                 {SDL_SCANCODE_B, Control::FireMode},
                 {SDL_SCANCODE_F, Control::Light},
                 {SDL_SCANCODE_G, Control::Grenade},
                 {SDL_SCANCODE_Z, Control::Scope},
                 {SDL_SCANCODE_ESCAPE, Control::Pause}}) {
    send(key(SDL_KEYDOWN, c.key));
    frame();
    EXPECT_TRUE(controls.held(c.control)) << touch::controlName(c.control);
    send(key(SDL_KEYUP, c.key));
    frame();
    EXPECT_FALSE(controls.held(c.control)) << touch::controlName(c.control);
  }
  // Two keys and one button on the same control: it stays held until the last lets go.
  send(key(SDL_KEYDOWN, SDL_SCANCODE_Z));
  SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, {10, 10});
  right.button.button = SDL_BUTTON_RIGHT;
  send(right);
  send(key(SDL_KEYUP, SDL_SCANCODE_Z));
  frame();
  EXPECT_TRUE(controls.held(Control::Scope));

  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  send(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  send(key(SDL_KEYDOWN, SDL_SCANCODE_3));
  frame();
  EXPECT_NEAR(controls.stick().x, 0.7071f, 1e-3f);
  EXPECT_NEAR(controls.stick().y, 0.7071f, 1e-3f);
  EXPECT_TRUE(controls.pressed(Control::WeaponSwitch));
  router.releaseAll();  // the window lost the keyboard
  frame();
  EXPECT_EQ(controls.stick(), Vec2{});
  EXPECT_FALSE(controls.held(Control::Scope));
}

TEST_F(InputRouterTest, TypingGoesToTheFocusedFieldAndNotToTheControls) {
  engine::SceneObject& name = element("Name", {640, 100}, {300, 60});
  auto& field = name.add<engine::InputField>();
  send(mouse(SDL_MOUSEBUTTONDOWN, {640, 100}));
  send(mouse(SDL_MOUSEBUTTONUP, {640, 100}));
  ASSERT_TRUE(field.focused);

  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "w\xC3\xA9x");
  send(text);
  send(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE));
  frame();
  EXPECT_EQ(field.text, "w\xC3\xA9");
  EXPECT_EQ(controls.stick(), Vec2{});
  send(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN));
  EXPECT_FALSE(field.focused);
}

}  // namespace

TEST_F(InputRouterTest, KeysAndControllersHideTheOnScreenControlsUntilAFinger) {
  EXPECT_FALSE(router.usingKeys());
  send(key(SDL_KEYDOWN, SDL_SCANCODE_W));
  EXPECT_TRUE(router.usingKeys());
  send(finger(SDL_FINGERDOWN, 1, {800, 300}));
  EXPECT_FALSE(router.usingKeys());
}

// A controller made by SDL itself: its sticks, triggers and buttons arrive as real controller events.
TEST_F(InputRouterTest, AGameControllerPlaysAndPicksMenuButtons) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  auto pump = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event)) send(event);
  };
  pump();
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(stick, nullptr);
  auto axis = [&](SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(stick, a, v); };
  auto button = [&](SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down); };
  // The triggers rest at the bottom of their travel.
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  pump();

  axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forwards
  axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  button(SDL_CONTROLLER_BUTTON_X, true);
  pump();
  frame();
  EXPECT_NEAR(controls.stick().y, 1, 1e-3f);
  EXPECT_TRUE(controls.held(Control::Fire));
  EXPECT_TRUE(controls.held(Control::Reload));
  EXPECT_TRUE(router.usingKeys());

  // D-pad up from the middle of the screen picks the one button above it; confirm presses it.
  button(SDL_CONTROLLER_BUTTON_X, false);
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  pump();
  ASSERT_NE(router.focus(), nullptr);
  EXPECT_EQ(router.focus()->name, "Play");
  button(SDL_CONTROLLER_BUTTON_A, true);
  pump();
  EXPECT_EQ(clicks, 1);
  frame();
  EXPECT_FALSE(controls.held(Control::Jump));  // A confirmed rather than jumped

  // Unplugged, it lets go of everything it held.
  SDL_JoystickDetachVirtual(device);
  pump();
  frame();
  EXPECT_FALSE(controls.held(Control::Fire));
  EXPECT_EQ(controls.stick(), Vec2{});
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

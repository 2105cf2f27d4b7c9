// Operation bindings read from scene files and run by buttons, sliders and input fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SettingSlider.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Reads operation bindings from JSON, has buttons, sliders and input fields run them, and checks
// the calls that arrive. The receiver keeps a list of what it was asked, name and argument in one
// string, so order and argument conversion are checked together. Bindings resolve their targets
// through the context while they are read, so the target object and its components must exist by
// then. The fixture puts two receivers on one object to tell a binding to a component from one to
// the whole object.
struct Receiver : Component {
  std::vector<std::string> calls;
  void Take(int n) { calls.push_back("Take " + std::to_string(n)); }
  void Scale(float f) { calls.push_back("Scale " + formatFloat(f)); }
  void Name(const std::string& s) { calls.push_back("Name " + s); }
  void Ping() { calls.push_back("Ping"); }
  // Bindings find operations by these names, with one for each kind of argument: int, float,
  // string and none.
  static void describe(Describe<Receiver>& d) {
    d.op("Take", &Receiver::Take)
        .op("Scale", &Receiver::Scale)
        .op("Name", &Receiver::Name)
        .op("Ping", &Receiver::Ping);
  }
};

// Resolves "#menu" and "#menu:Type" at once, as the loader does once every object exists.
struct OneObjectContext : FieldContext {
  SceneObject* menu;
  Registry* registry;
  [[noreturn]] void fail(const std::string& message) override { throw std::runtime_error(message); }
  void resolveRef(const std::string& text, const std::type_info*,
                  std::function<bool(Trackable*)> assign) override {
    // The first character is skipped as the '#'. In "#menu:Receiver" the colon is at 5, so the
    // four characters from 1 give "menu"; a "menu" without the '#' would give "enu" and be
    // refused.
    auto colon = text.find(':');
    if (text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1) != "menu")
      fail("dangling " + text);
    Trackable* target = menu;
    if (colon != std::string::npos)
      for (auto& c : menu->components())
        if (registry->typeOf(*c)->name == text.substr(colon + 1)) {
          // The first component of the type wins, so "#menu:Receiver" means the receiver that
          // calls(0) shows.
          target = c.get();
          break;
        }
    // The binding itself decides whether the target suits it; a false ends the read.
    if (!assign(target)) fail("wrong type");
  }
  SceneObject* resolveTemplate(const std::string&) override { return nullptr; }
};

class UiControls : public ::testing::Test {
 protected:
  UiControls() {
    // Types have to be registered before a reference such as "#menu:Receiver" can be matched by
    // type name.
    registerEngine(h.engine().registry());
    h.engine().registry().add<Receiver>("Receiver");
    menu.add<Receiver>();
    menu.add<Receiver>();
    ctx.menu = &menu;
    ctx.registry = &h.engine().registry();
  }
  std::vector<OpBinding> read(const std::string& text) {
    std::vector<OpBinding> v;
    FieldCodec<std::vector<OpBinding>>::read(v, nlohmann::json::parse(text), ctx);
    return v;
  }
  std::vector<std::string>& calls(int i) { return menu.getAll<Receiver>()[i]->calls; }

  // The order of these members matters: menu is made from h, so h has to be constructed first.
  harness::Harness h;
  SceneObject& menu = h.engine().createObject("Menu");
  OneObjectContext ctx;
};

}  // namespace

TEST_F(UiControls, ButtonRunsBindingsOfEveryArgumentKindThenListeners) {
  SceneObject& o = h.engine().createObject("Play");
  Button& b = o.add<Button>();
  b.onClick = read(R"([{ "target": "#menu:Receiver", "op": "Take", "arg": 4 },
                       { "target": "#menu:Receiver", "op": "Scale", "arg": 1.5 },
                       { "target": "#menu:Receiver", "op": "Name", "arg": "NextChar" },
                       { "target": "#menu", "op": "Ping" },
                       { "target": "#menu", "op": "Missing" }])");
  b.addListener(*menu.getAll<Receiver>()[1], [&] { calls(1).push_back("listener"); });
  // The first 24 characters cover the opening bracket and the whole first binding with its
  // separator.
  EXPECT_EQ(FieldCodec<std::vector<OpBinding>>::text(b.onClick).substr(0, 24), "[Menu:Receiver.Take(4), ");
  b.press();
  // The three bindings to the component reach only the first receiver; the fourth goes to the
  // object and so reaches both.
  EXPECT_EQ(calls(0), (std::vector<std::string>{"Take 4", "Scale 1.5", "Name NextChar", "Ping"}));
  EXPECT_EQ(calls(1), (std::vector<std::string>{"Ping", "listener"}));  // a message reaches every component
  // An operation nobody has is logged when pressed, and the bindings before it have still run.
  EXPECT_TRUE(h.logged("nothing on 'Menu' answers 'Missing'"));

  // A copy keeps the scene's bindings but not the code's listeners.
  Button& copy = *h.engine().instantiate(o).get<Button>();
  calls(1).clear();
  copy.press();
  // The copied binding still points at the same menu, which lies outside the copied object.
  EXPECT_EQ(calls(1), (std::vector<std::string>{"Ping"}));
}

TEST_F(UiControls, BrokenBindingsEndTheLoad) {
  // In order: no operation, no target, a target without '#', an argument of type bool, an unknown
  // key, an unknown object, and an entry that is not an object.
  for (const char* bad :
       {R"([{ "target": "#menu" }])", R"([{ "op": "Ping" }])", R"([{ "target": "menu", "op": "Ping" }])",
        R"([{ "target": "#menu", "op": "Ping", "arg": true }])",
        R"([{ "target": "#menu", "op": "Ping", "args": 1 }])", R"([{ "target": "#nobody", "op": "Ping" }])",
        R"(["#menu"])"})
    EXPECT_THROW(read(bad), std::runtime_error) << bad;
}

TEST_F(UiControls, SliderKeepsItsRangeAndHandsOnItsValue) {
  SceneObject& o = h.engine().createObject("Volume");
  Slider& s = o.add<Slider>();
  s.minValue = 10;
  s.maxValue = 0;  // written backwards: still 0 to 10
  // A binding without "arg" is handed the slider's value.
  s.onValueChanged = read(R"([{ "target": "#menu:Receiver", "op": "Scale" }])");
  for (float v : {5.5f, 42.0f, -3.0f, 5.5f, std::nanf("")}) s.setValue(v);
  // 42 and -3 are held to the ends of the range, and the NaN at the end is not handed on.
  EXPECT_EQ(calls(0), (std::vector<std::string>{"Scale 5.5", "Scale 10", "Scale 0", "Scale 5.5"}));

  s.minValue = 0;
  s.maxValue = 10;
  s.wholeNumbers = true;
  s.onValueChanged = read(R"([{ "target": "#menu:Receiver", "op": "Take" }])");
  calls(0).clear();
  SceneObject& canvas = h.engine().createObject("Canvas");
  canvas.add<Canvas>();
  o.transform.setParent(&canvas, false);
  auto& rt = o.add<RectTransform>();
  // The rect runs from x = 0 to 200, so a press at 40 is a fifth of the way: 2 out of 10. The drag
  // to 500 is held at 10, and the release there hands on nothing new.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  rt.sizeDelta = {200, 20};
  auto& ui = UiScreen::of(h.engine());
  ui.pointerDown(0, {40, 10});
  ui.pointerDrag(0, {500, 10});
  ui.pointerUp(0, {500, 10});
  EXPECT_EQ(calls(0), (std::vector<std::string>{"Take 2", "Take 10"}));
  // A whole number past what an int holds is handed on at the int's limit.
  s.maxValue = 1e10f;
  // Converting a float beyond int's range is undefined in C++, so the limit has to be applied
  // before the conversion.
  s.setValue(5e9f);
  EXPECT_EQ(calls(0).back(), "Take 2147483647");
}

TEST_F(UiControls, ASettingSliderStartsAtTheStoredValueAndStoresWhereItIsMoved) {
  h.settings().setInt("LookSensitivity", 140);
  SceneObject& o = h.engine().createObject("Look");
  Slider& s = o.add<Slider>();
  s.minValue = 10;
  s.maxValue = 300;
  s.wholeNumbers = true;
  auto& setting = o.add<SettingSlider>();
  setting.key = "LookSensitivity";
  setting.defaultValue = 100;
  setting.label = &h.engine().createObject("Value").add<Text>();
  setting.suffix = "%";
  // References are resolved while reading, so the context must point at the slider's own object
  // before the next line.
  ctx.menu = &o;
  s.onValueChanged = read(R"([{ "target": "#menu:SettingSlider", "op": "Store" }])");
  // The stored value is taken up, and the label written, by the time one frame has run.
  h.frames(1);
  EXPECT_FLOAT_EQ(s.value, 140);
  EXPECT_EQ(setting.label->text, "140%");
  // Rounded to the whole number 75 first, then stored by the binding, which also rewrites the
  // label.
  s.setValue(75.4f);
  EXPECT_EQ(h.settings().getInt("LookSensitivity"), 75);
  EXPECT_EQ(setting.label->text, "75%");
}

TEST_F(UiControls, InputFieldTypesWhileFocusedAndEndsOnAPressElsewhere) {
  SceneObject& canvas = h.engine().createObject("Canvas");
  canvas.add<Canvas>();
  SceneObject& o = h.engine().createObject("Name", &canvas);
  auto& rt = o.add<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
  InputField& f = o.add<InputField>();
  // Counted in characters, not bytes: the final text has five characters in nine bytes.
  f.characterLimit = 5;
  f.onEndEdit = read(R"([{ "target": "#menu:Receiver", "op": "Name" }])");
  auto& ui = UiScreen::of(h.engine());

  EXPECT_FALSE(ui.typeText("ignored"));
  ui.tap({50, 50});
  ASSERT_EQ(ui.focusedField(), &f);
  EXPECT_TRUE(ui.typeText("Jo\x01\xff\xc3"));  // a control character and broken UTF-8 are dropped
  ui.typeText("s\xc3\xa9!\b\bé");              // "é" is one character; each '\b' erases one
  ui.typeText("\xf0\x9f\x99\x82xyz");          // a 4-byte character fills the last place
  // Traced: "Jo", then "Jos", "José" and "José!" at the limit; two erasures go back to "Jos", "é"
  // makes four and the 4-byte character five, so "xyz" finds no room.
  EXPECT_EQ(f.text, "Jos\xc3\xa9\xf0\x9f\x99\x82");
  // Typing alone does not run the binding; only the end of the edit does.
  EXPECT_TRUE(calls(0).empty());

  ui.tap({900, 900});
  EXPECT_FALSE(f.focused);
  EXPECT_EQ(calls(0), (std::vector<std::string>{"Name Jos\xc3\xa9\xf0\x9f\x99\x82"}));
  f.focus();
  // A line break ends the edit just as a press elsewhere does, and hands on the name a second
  // time.
  ui.typeText("\n");
  EXPECT_FALSE(f.focused);
  EXPECT_EQ(calls(0).size(), 2u);
}

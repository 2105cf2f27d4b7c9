// The script runner against a code-built menu scene: commands, object and field look-ups, exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/engine/EngineTypes.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/script/ScriptRunner.h"
#include "platform/touch/TouchControls.h"
#include "support/Harness.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// The component the scripts read and drive. Its fields and operations can be reached from a script
// by the names given in describe(), not by their C++ names.
struct Menu : Component {
  int coins = 0;
  float progress = 0.25f;
  std::string lastName;
  Ref<Text> coinsLabel;
  Ref<SceneObject> popup;
  Ref<Image> bar;
  std::vector<Ref<SceneObject>> stars;

  // Leaves one trace for every kind of check a script can make: label, setting, event, log line
  // and link. The setting is written here and not in Add, so after Play and Add 4 the field holds
  // 504 while GameCurrency stays at 500. The label has to be bound first.
  void Play() {
    coins += 500;
    coinsLabel->text = std::to_string(coins);
    engine().settings().setInt("GameCurrency", coins);
    engine().analytics().event("MainMenu");
    engine().log().info("Level No . : 3");
    engine().links().open("https://example.com/game");
  }
  void Add(int n) { coins += n; }
  void Scale(float f) { progress *= f; }
  void Rename(const std::string& s) { lastName = s; }
  void ShowPopup() { popup->setActive(true); }
  // A name left out here is refused when the script is read, with exit code 2, before any of its
  // commands run.
  static void describe(Describe<Menu>& d) {
    d.field("coins", &Menu::coins)
        .field("progress", &Menu::progress)
        .field("lastName", &Menu::lastName)
        .field("coinsLabel", &Menu::coinsLabel)
        .field("popup", &Menu::popup)
        .field("bar", &Menu::bar)
        .field("stars", &Menu::stars)
        .op("Play", &Menu::Play)
        .op("Add", &Menu::Add)
        .op("Scale", &Menu::Scale)
        .op("Rename", &Menu::Rename)
        .op("ShowPopup", &Menu::ShowPopup);
  }
};

// Counts what the touch controls and the pointer delivered, frame by frame.
struct Probe : Component, PointerHandler {
  // Frame counters, so a test can check how long an input lasted and not just that it arrived.
  int fireFrames = 0, jumpFrames = 0, stickFrames = 0, lookFrames = 0, touchDowns = 0;
  std::vector<std::string> pointer;
  void onUpdate() override {
    auto* t = touch::controls(engine());
    // Without touch controls in the engine nothing is counted.
    if (!t) return;
    // A bool adds 0 or 1, so the sum is the number of frames on which the control was held.
    fireFrames += t->held(touch::Control::Fire);
    jumpFrames += t->held(touch::Control::Jump);
    // Comparing floats exactly works because 0.5 and -0.5 have exact binary forms.
    stickFrames += t->stick().x == 0.5f && t->stick().y == -0.5f;
    lookFrames += t->lookPixels().x == 10;
    touchDowns += t->pointerDown();
  }
  // The position is cut to whole pixels, not rounded: 426.67 is noted as 426.
  void onPointerDown(const PointerEvent& e) override {
    pointer.push_back("down " + std::to_string(int(e.position.x)));
  }
  void onDrag(const PointerEvent& e) override {
    pointer.push_back("drag " + std::to_string(int(e.position.x)));
  }
  void onPointerUp(const PointerEvent& e) override {
    pointer.push_back("up " + std::to_string(int(e.position.x)));
  }
};

// Both anchors are the same point, so the object does not stretch with its parent and sizeDelta is
// its size.
SceneObject& uiObject(Scene& s, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 size) {
  SceneObject& o = s.createObject(name, &parent);
  auto& rt = o.add<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  return o;
}

// The Menu component is made before the widgets, because the buttons' bindings need its address.
void buildMenu(Scene& s) {
  SceneObject& canvas = s.createObject("Canvas");
  canvas.add<Canvas>();
  SceneObject& menuObject = s.createObject("Menu");
  Menu& menu = menuObject.add<Menu>();

  SceneObject& play = uiObject(s, "Play", canvas, {0.5f, 0.2f}, {200, 60});
  // Play and Bar are the two objects with an Image, which is what makes "* Image.fillAmount"
  // ambiguous in the failing checks.
  play.add<Image>();
  // Bound straight to the component; the next button is bound to the object instead and passes the
  // argument 4, so both ways of finding the operation are used.
  play.add<Button>().onClick = {OpBinding{&menu, nullptr, "Play", {}}};
  SceneObject& next = uiObject(s, "NextChar 4", canvas, {0.9f, 0.2f}, {60, 60});
  next.add<Button>().onClick = {OpBinding{nullptr, &menuObject, "Add", 4}};
  uiObject(s, "Locked", canvas, {0.1f, 0.2f}, {60, 60}).add<Button>().interactable = false;
  uiObject(s, "Name", canvas, {0.5f, 0.5f}, {300, 50}).add<InputField>();
  menu.coinsLabel = &uiObject(s, "Coins", canvas, {0.1f, 0.9f}, {100, 30}).add<Text>();
  SceneObject& bar = uiObject(s, "Bar", canvas, {0.5f, 0.9f}, {300, 20});
  menu.bar = &bar.add<Image>();
  // A script matches this against 0.1505 and fails against 0.152, one value on either side of the
  // tolerance.
  menu.bar->fillAmount = 0.15f;
  menu.popup = &uiObject(s, "Popup", canvas, {0.5f, 0.5f}, {400, 400});
  // Hidden at first, so a tap on it must fail until ShowPopup runs. It shares its centre with the
  // Name field, which `tapAt 0.5 0.5` still reaches once the popup is shown.
  menu.popup->setActive(false);
  // Three objects of one name can be told apart by their index in the list. The first is hidden
  // below, so stars[0] and stars[1] differ in state.
  for (int i = 0; i < 3; ++i) menu.stars.emplace_back(&uiObject(s, "Star", canvas, {0.3f, 0.7f}, {10, 10}));
  menu.stars[0]->setActive(false);
  // Two active objects of one name, so that tapping "Twin" has no single target.
  s.createObject("Twin");
  s.createObject("Twin");
  s.createObject("Probe").add<Probe>();
}

// Two scenes by name, one of them with an alias; nothing reaches a file.
class MenuSource : public SceneSource {
 public:
  // "Main" is the alias of "Menu". An empty result means there is no such scene, which is how
  // `load Nowhere` comes to fail.
  std::string resolve(const std::string& name) const override {
    return name == "Menu" || name == "Main" ? "Menu" : name == "Game" ? "Game" : "";
  }
  std::string firstScene() const override { return "Menu"; }
  // Finishes the scene at once, so a load has nothing to wait for. The name is compared with
  // "Menu" alone, so an alias has to go through resolve() first; "Game" yields an empty scene.
  // take() moves the scene out and can hand it over once.
  std::unique_ptr<SceneBuild> begin(Engine& engine, const std::string& name) override {
    struct Build : SceneBuild {
      std::unique_ptr<Scene> scene;
      float step() override { return 1; }
      bool done() const override { return true; }
      std::unique_ptr<Scene> take() override { return std::move(scene); }
    };
    auto b = std::make_unique<Build>();
    b->scene = std::make_unique<Scene>(engine, name);
    if (name == "Menu") buildMenu(*b->scene);
    return b;
  }
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The types are registered before any script is read, because the paths in a script are checked
  // against the registry before it runs.
  ScriptRunnerTest() {
    registerEngine(h.engine().registry());
    h.engine().registry().add<Menu>("Menu");
    h.engine().registry().add<Probe>("Probe");
    h.engine().setSceneSource(std::make_unique<MenuSource>());
  }
  // Clears the messages of the run before, so a test can compare the text from its very start.
  int run(const std::string& script) {
    err.str("");
    return script::runScript(h.engine(), script, err);
  }
  // Needs the Menu scene to be loaded, since the result is not checked for null.
  Probe& probe() { return *h.engine().findFirst<Probe>(); }

  harness::Harness h;
  std::ostringstream err;
};

}  // namespace

TEST_F(ScriptRunnerTest, PassingScriptLoadsTapsTypesAndChecks) {
  const char* script = R"(# a menu visit
load Main
expect scene Menu

tap Play                          # bound to the menu's component
expect field Menu Menu.coins 500
expect label * Menu.coinsLabel 500
expect field * Menu.bar.Image.fillAmount 0.1505
expect field Bar Image.color RGBA(1.0004, 1, 1, 1)
expect int GameCurrency 500
expect event MainMenu
expect log Level No . : 3
expect link example.com
tap "NextChar 4"
expect field * Menu.coins 504
call * Menu.Add -4
call Menu Menu.Scale 2
call * Menu.Rename "Sam  Smith"
expect field * Menu.progress 0.5
expect string lastName ""
expect field * Menu.lastName "Sam  Smith"
expect hidden * Menu.popup
call Menu Menu.ShowPopup
expect shown * Menu.popup
expect hidden * Menu.stars[0]
expect field * Menu.stars[1] Star
set Level -3
setString playerName "Sam Smith"
expect int Level -3
expect string playerName Sam Smith
tapAt 0.5 0.5
type Bob
tap Play
expect field Name InputField.text Bob
expect field Name InputField.focused false
wait 0.5
frames 2
wait frames 1
expect timescale 1
load Game
expect scene Game
)";
  EXPECT_EQ(run(script), 0) << err.str();
  // One frame for the first load, 30 for `wait 0.5` at 60 frames a second, 2 + 1 for the two frame
  // waits, and one for the last load. Taps, calls and checks take no frame.
  EXPECT_EQ(h.engine().time().frameCount, 1 + 30 + 3 + 1);
}

TEST_F(ScriptRunnerTest, FirstFailingCheckExitsOneNamingItsLine) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"load Menu\nexpect field * Menu.coins 7\nexpect field * Menu.coins 8",
       "script line 2: expected Menu.coins of \"Menu\" = 7, got 0"},
      {"load Menu\n\n# two lines on\nexpect scene Game",
       "script line 4: expected scene \"Game\", got \"Menu\""},
      {"load Menu\nexpect field * Menu.bar.Image.fillAmount 0.152",
       "script line 2: expected Menu.bar.Image.fillAmount"},
      {"load Nowhere", "script line 1: expected a scene \"Nowhere\" in the build list, got none"},
      {"load Menu\ntap Locked", "script line 2: expected \"Locked\" interactable"},
      {"load Menu\ntap Twin", "script line 2: expected one active object named \"Twin\", got 2"},
      {"load Menu\ntap Ghost", "script line 2: expected an object named \"Ghost\", got none"},
      {"load Menu\ntap Popup", "script line 2: expected an active object \"Popup\", got an inactive one"},
      {"load Menu\ntype Bob", "script line 2: expected a focused input field, got none"},
      {"load Menu\nexpect label * Menu.popup X", "script line 2: expected a Text on \"Popup\", got none"},
      {"load Menu\nexpect shown * Menu.popup", "script line 2: expected \"Popup\" shown, got hidden"},
      {"load Menu\nexpect shown * Menu.stars[5]",
       "script line 2: expected Menu.stars[5] of \"Menu\" to refer to an object"},
      {"load Menu\nexpect int GameCurrency 1", "script line 2: expected \"GameCurrency\" = 1, got 0"},
      {"load Menu\nexpect log Level 9",
       "script line 2: expected a log line containing \"Level 9\", got none"},
      {"load Menu\nexpect field * Image.fillAmount 1",
       "script line 2: expected one active object with a Image, got 2"},
      {"expect timescale 0", "script line 1: expected time scale 0, got 1"},
      {"screenshot shot.png",
       "script line 1: expected a screenshot in \"shot.png\", got none: screenshots need the game window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh scene for each case, because some of them load nothing and would otherwise run in
    // the scene the last case left.
    h.engine().newScene("Test");
    EXPECT_EQ(run(c.script), 1);
    EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
  }
}

TEST_F(ScriptRunnerTest, UnreadableScriptExitsTwoBeforeAnythingRuns) {
  // The upper limits agree: 3600 s at 60 frames a second are 216000 frames, so 216001 is the first
  // count refused.
  struct Case {
    const char* bad;
    const char* message;
  } cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"tap \"Play", "a quote is not closed"},
      {"tap \"Next\"Char", "a closing quote must end its word"},
      {"wait soon", "expected a number, got \"soon\""},
      {"wait 1e9", "expected a number from 0 to 3600, got 1e9"},
      {"frames -1", "expected a whole number from 0 to 216000, got -1"},
      {"frames 216001", "expected a whole number from 0 to 216000, got 216001"},
      {"tapAt 1.5 0.5", "expected a number from 0 to 1, got 1.5"},
      {"expect int GameCurrency", "expected 2 arguments, got 1"},
      {"set Level 99999999999", "expected a whole number, got \"99999999999\""},
      {"hold trigger 1", "no touch control named \"trigger\""},
      {"expect field * Nope.x 1", "no component type named \"Nope\""},
      {"expect field * Menu.nope 1", "Menu has no field \"nope\""},
      {"expect field * Menu.coins.Image.fillAmount 1",
       "Menu.coins is not a reference; the path cannot go on from it"},
      {"expect field * Menu.coins[1] 1", "Menu.coins is not a list of references; it takes no index"},
      {"expect shown * Menu.coins", "Menu.coins is not a reference to an object"},
      {"call * Menu.Add", "expected 3 arguments, got 2"},
      {"call * Menu.Play 3", "expected 2 arguments, got 3"},
      {"call * Menu.Fly", "Menu has no operation \"Fly\""},
      {"call * Menu", "expected TYPE.OP, got \"Menu\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    // The bad line comes third, behind a good load and a comment, with another load after it.
    EXPECT_EQ(run(std::string("load Menu\n# fine so far\n") + c.bad + "\nload Game"), 2);
    EXPECT_EQ(err.str().rfind(std::string("script line 3: ") + c.message, 0), 0u) << err.str();
    EXPECT_EQ(h.engine().time().frameCount, 0);
  }
}

TEST_F(ScriptRunnerTest, TouchControlsAndSwipesReachTheGameFrameByFrame) {
  ASSERT_EQ(run("load Menu"), 0) << err.str();
  // The probe belongs to the scene, so it can be registered for pointer events no earlier than
  // after the load.
  UiScreen::of(h.engine()).addGlobalHandler(probe());
  ASSERT_EQ(
      run("hold fire 0.5\npress jump\nstick 0.5 -0.5 0.1\nlook 10 0\nswipe 0.5 0.3 0.25 0.3 0.05\nframes 1"),
      0)
      << err.str();
  // 0.5 s are 30 frames and the stick's 0.1 s are 6; a press and a look last a single frame. The
  // commands run one after another, so the counts do not mix.
  EXPECT_EQ(probe().fireFrames, 30);
  EXPECT_EQ(probe().jumpFrames, 1);
  EXPECT_EQ(probe().stickFrames, 6);
  EXPECT_EQ(probe().lookFrames, 1);
  EXPECT_EQ(probe().touchDowns, 1);
  // The swipe takes 0.05 s, which is 3 frames, from 0.5 to 0.25 of a 1280 pixel width. That is 640
  // to 320 in steps of 106.67, giving 533.33, 426.67 and 320 before the pixels are cut to whole
  // numbers.
  EXPECT_EQ(probe().pointer,
            (std::vector<std::string>{"down 640", "drag 533", "drag 426", "drag 320", "up 320"}));
}

TEST_F(ScriptRunnerTest, ScriptFilesAndTheirErrors) {
  harness::TempDir dir;
  // Windows line ends must not become part of the last word, or "500" would not match.
  std::ofstream(dir / "ok.txt") << "load Menu\r\ntap Play\r\nexpect field * Menu.coins 500\r\n";
  EXPECT_EQ(script::runScriptFile(h.engine(), (dir / "ok.txt").string(), err), 0) << err.str();
  EXPECT_EQ(script::runScriptFile(h.engine(), (dir / "missing.txt").string(), err), 2);
  EXPECT_EQ(script::runScriptFile(h.engine(), dir.path().string(), err), 2);
  EXPECT_NE(err.str().find("cannot be read"), std::string::npos);
  // A pipe would hold the reader forever; it is refused at once.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // Dropped so that the text checked below is the pipe's own message and not one from the files
  // before it.
  err.str("");
  EXPECT_EQ(script::runScriptFile(h.engine(), (dir / "pipe").string(), err), 2);
  EXPECT_NE(err.str().find("is not a plain file"), std::string::npos) << err.str();
}

// Logs more lines in one frame than the log keeps, the first of them before the expected one.
struct Chatter : EngineService {
  void endFrame(Engine& e) override {
    // Acts in one frame that lies inside the script's `frames 3`, so the flood is over by the time
    // the checks run.
    if (e.time().frameCount != 2) return;
    e.log().info("the line to find");
    e.analytics().event("the event to find");
    e.links().open("https://example.com/the-link-to-find");
    // The sum of both caps is more than either of them, so the first line and the first event are
    // pushed out within the frame.
    for (std::size_t i = 0; i < Log::kKeep + Analytics::kKeep; ++i) {
      e.log().info("chatter");
      e.analytics().event("chatter");
      e.links().open("https://example.com/chatter");
    }
  }
};

TEST_F(ScriptRunnerTest, ExpectedRecordsAreSeenAsTheyArriveEvenWhenTheCapDropsThem) {
  // Logged before the runner exists and pushed out by the flood, yet the script still finds it, so
  // the runner has to take in what the log already holds when it starts.
  h.engine().log().info("kept from before the script");
  h.engine().addService(std::make_unique<Chatter>());
  EXPECT_EQ(run("frames 3\nexpect log the line to find\nexpect event the event to find\n"
                "expect link the-link-to-find\nexpect log kept from before the script"),
            0)
      << err.str();
  // Shows that the line really has gone from the log, so the passing check above cannot have read
  // it there.
  EXPECT_FALSE(h.engine().log().contains("the line to find"));
  EXPECT_EQ(h.engine().log().lines().size(), Log::kKeep);
  EXPECT_EQ(h.engine().analytics().events().size(), Analytics::kKeep);
  EXPECT_EQ(h.engine().links().opened().size(), Links::kKeep);
}

TEST(ScriptValues, NumbersMatchWithinATolerance) {
  // A difference of 0.0009 passes and one of 0.002 does not. Numbers inside brackets get the same
  // tolerance, but their count must match. Other text is compared exactly, upper and lower case
  // included, and "true" is not taken for 1.
  struct Case {
    const char* expected;
    const char* actual;
    bool same;
  } cases[] = {
      {"0.15", "0.1505", true},
      {"0.15", "0.152", false},
      {"500", "500", true},
      {"-1", "-1.0009", true},
      {"(1, 2, 3)", "(1.0004, 2, 3)", true},
      {"(1, 2, 3)", "(1, 2)", false},
      {"Mission0", "Mission0", true},
      {"Sam", "sam", false},
      {"true", "1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(script::sameValue(c.expected, c.actual), c.same) << c.expected << " / " << c.actual;
}

namespace {

// Makes "Late" after half a second.
struct Spawner : Component {
  int frames = 0;
  void onUpdate() override {
    // Equality, not "at least", so the object is made once, in the 30th update.
    if (++frames == 30) engine().createObject("Late");
  }
};

}  // namespace

// `wait scene` and `wait object` step until what they name is there, as long as that takes and no
// longer, and fail once a minute of game time has gone by without it.
TEST_F(ScriptRunnerTest, WaitingForASceneOrAnObjectTakesAsLongAsItTakes) {
  h.engine().newScene("Test");
  h.engine().createObject("Spawner").add<Spawner>();
  EXPECT_EQ(run("wait object Late\nwait scene Test"), 0) << err.str();
  // The wait ends in the frame that makes the object. The scene "Test" is already there, so the
  // second wait adds no frame.
  EXPECT_EQ(h.engine().time().frameCount, 30);

  EXPECT_EQ(run("wait scene Game"), 1);
  EXPECT_EQ(err.str(), "script line 1: expected scene \"Game\" within 60 s, got \"Test\"\n");
  // The failing wait uses up the whole limit and no frame more.
  EXPECT_EQ(h.engine().time().frameCount, 30 + script::ScriptRunner::kWaitForFrames);
  EXPECT_EQ(run("frames 1\nwait object Ghost"), 1);
  EXPECT_EQ(err.str().rfind("script line 2: expected an active object \"Ghost\" within 60 s, got none", 0), 0u)
      << err.str();
}

// A browser's page runs the game from its animation frames: every call plays one frame, never more.
TEST_F(ScriptRunnerTest, AHostPlaysTheScriptOneFrameAtATime) {
  ASSERT_EQ(run("load Menu"), 0) << err.str();
  // Read after the load, which takes a frame of its own.
  std::int64_t start = h.engine().time().frameCount;
  script::ScriptRunner runner(h.engine());
  // start() reads the script and plays nothing; the first frame belongs to the first advance().
  ASSERT_EQ(runner.start("hold fire 0.05\ntap Play\nexpect int GameCurrency 500\nframes 2\nexpect int GameCurrency 1", err),
            0);
  int calls = 0;
  while (runner.advance()) {
    ++calls;
    EXPECT_EQ(h.engine().time().frameCount, start + calls);
  }
  EXPECT_EQ(calls, 5);  // 3 frames of the hold, 2 waited
  EXPECT_EQ(runner.result(), 1);
  EXPECT_EQ(err.str(), "script line 5: expected \"GameCurrency\" = 1, got 500\n");
  // Asking again after the end is allowed and still gives false, so a host may call once too
  // often.
  EXPECT_FALSE(runner.advance());
}

// The script language's own commands: scenes, time, taps and swipes, typing, touch controls,
// stored settings, operations and checks.
#include <algorithm>
#include <climits>

#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/script/FieldPath.h"
#include "platform/script/ScriptRunner.h"
#include "platform/touch/TouchControls.h"

namespace script {

namespace {

using engine::Engine;
using engine::SceneObject;
using engine::Vec2;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// Reads a duration from 0 to kMaxSeconds; anything outside is refused while the script is read.
float secondsArg(const Args& a, std::size_t i) { return a.number(i, 0, ScriptRunner::kMaxSeconds); }

// Turns fractions of the screen into a point: (0.5, 0.25) on an 800 by 600 screen is (400, 150).
// Callers do this when the line plays, so the size at that moment counts.
Vec2 screenPoint(const Engine& e, float fx, float fy) {
  Vec2 size = engine::UiScreen::sizeOf(e);
  return {fx * size.x, fy * size.y};
}

// The names in the message are written out by hand, so a change to the control names has to be
// repeated here.
touch::Control controlArg(const Args& a, std::size_t i) {
  auto c = touch::controlFromName(a.word(i));
  if (!c)
    throw ScriptError("no touch control named " + inQuotes(a.word(i)) +
                      "; they are fire reload jump crouch sprint melee firemode light grenade aim scope");
  return *c;
}

// Asked for again at each use, also after a wait, so that no command keeps a reference to the
// controls over frames in which the game runs.
touch::TouchControls& controls(ScriptRunner& r) { return touch::addTouchControls(r.engine()); }

// Taps and swipes reach the UI and the raw touch point alike, as a finger on the screen does.
void pointer(ScriptRunner& r, bool down, Vec2 p) { controls(r).setPointer(down, p); }

std::string lastLogLine(const Engine& e) {
  return e.log().lines().empty() ? std::string() : " (last log line: " + e.log().lines().back() + ")";
}

// Commands here share one form: the outer function reads the arguments while the script is read,
// and the coroutine it returns acts when the line's turn comes. The coroutine uses the lambda's
// captures, so whatever it needs is captured by value and the lambda must outlive the play.
Step load(const Args& a, ScriptRunner&) {
  std::string name = a.rest(0);
  return [name](ScriptRunner& r) -> Play {
    Engine& e = r.engine();
    // Without a scene source the name resolves to nothing, and the line fails as it does for an
    // unknown scene.
    std::string resolved = e.sceneSource() ? e.sceneSource()->resolve(name) : std::string();
    if (resolved.empty())
      throw CheckFailed("expected a scene " + inQuotes(name) + " in the build list, got none");
    e.loadScene(name);
    co_await r.frames(1);
    // Compared with the resolved name, as the script may have written the scene in another form.
    // The last log line is added because it may tell why the scene did not load.
    if (e.scene().name() != resolved)
      throw CheckFailed("expected scene " + inQuotes(resolved) + " loaded, got " +
                        inQuotes(e.scene().name()) + lastLogLine(e));
    co_return;
  };
}

Step frames(const Args& a, ScriptRunner&) {
  a.count(1);
  // Zero is allowed and lets the line end without a frame.
  int n = a.whole(0, 0, ScriptRunner::kMaxFrames);
  return [n](ScriptRunner& r) -> Play { co_await r.frames(n); };
}

Step wait(const Args& a, ScriptRunner& runner) {
  // `wait frames 10` has no table entry of its own, so it arrives here as "frames" and "10". The
  // count is wrapped as the only argument of the frames command, which applies its own limits.
  if (a.size() == 2 && a.word(0) == "frames") return frames(Args({Word{a.word(1)}}), runner);
  a.count(1);
  float s = secondsArg(a, 0);
  return [s](ScriptRunner& r) -> Play { co_await r.seconds(s); };
}

// Steps whole frames until `reached` holds for the rest of the line (checked before each frame), for
// at most kWaitForSeconds of game time; `now` says what there is instead when it never does.
template <class Reached, class Now>
Step waitFor(const Args& a, const char* what, Reached reached, Now now) {
  // The rest of the line is one name, so a name with spaces needs no quotes unless it has runs of
  // blanks to keep.
  std::string name = a.rest(0);
  return [=](ScriptRunner& r) -> Play {
    // A condition that already holds costs no frame. Otherwise there is one test before each frame
    // and a last one after frame 3600, and only then does the line fail.
    for (int frames = 0; !reached(r.engine(), name); ++frames) {
      if (frames >= ScriptRunner::kWaitForFrames)
        throw CheckFailed(std::string("expected ") + what + " " + inQuotes(name) + " within " +
                          std::to_string(ScriptRunner::kWaitForFrames / 60) + " s, got " + now(r.engine()) +
                          lastLogLine(r.engine()));
      co_await r.frames(1);
    }
    co_return;
  };
}

// Compares with the scene's own name exactly; unlike load, it does not resolve the name first.
Step waitScene(const Args& a, ScriptRunner&) {
  return waitFor(
      a, "scene", [](const Engine& e, const std::string& name) { return e.scene().name() == name; },
      [](const Engine& e) { return inQuotes(e.scene().name()); });
}

Step waitObject(const Args& a, ScriptRunner&) {
  return waitFor(
      a, "an active object", [](const Engine& e, const std::string& name) { return e.find(name) != nullptr; },
      [](const Engine&) { return std::string("none"); });
}

Step tap(const Args& a, ScriptRunner&) {
  std::string name = a.rest(0);
  return [name](ScriptRunner& r) -> Play {
    SceneObject& o = r.object(name);
    // object() falls back to an inactive object when no active one has the name, so this has to be
    // tested here. All the tests come before the first change, and a tap that fails leaves the
    // game as it was.
    if (!o.activeInHierarchy())
      throw CheckFailed("expected an active object " + inQuotes(name) + ", got an inactive one");
    auto* button = o.get<engine::Button>();
    if (!button) throw CheckFailed("expected a Button on " + inQuotes(name) + ", got none");
    if (!button->interactable || !button->enabled())
      throw CheckFailed("expected " + inQuotes(name) + " interactable, got a button that is not");
    // As a finger's tap would, it first ends the edit of a focused input field.
    engine::InputField::endEditsExcept(r.engine(), nullptr);
    button->press();
    co_return;
  };
}

// The press, the release and the UI tap follow each other with no frame between them, so the line
// takes no game time. A touch that must last over frames needs swipe.
Step tapAt(const Args& a, ScriptRunner&) {
  a.count(2);
  float x = a.number(0, 0, 1), y = a.number(1, 0, 1);
  return [x, y](ScriptRunner& r) -> Play {
    Vec2 p = screenPoint(r.engine(), x, y);
    pointer(r, true, p);
    pointer(r, false, p);
    engine::UiScreen::of(r.engine()).tap(p);
    co_return;
  };
}

// The press and the release get a frame each; the drag moves evenly over the frames between.
Step swipe(const Args& a, ScriptRunner&) {
  a.count(5);
  float x1 = a.number(0, 0, 1), y1 = a.number(1, 0, 1), x2 = a.number(2, 0, 1), y2 = a.number(3, 0, 1);
  float s = secondsArg(a, 4);
  return [=](ScriptRunner& r) -> Play {
    auto& ui = engine::UiScreen::of(r.engine());
    Vec2 from = screenPoint(r.engine(), x1, y1), to = screenPoint(r.engine(), x2, y2);
    // At least one drag step, which also keeps the division below from dividing by zero. A swipe
    // of 0.1 s has 6 drag frames, and 8 frames in all with the press and the release.
    int n = std::max(1, static_cast<int>(std::lround(s / ScriptRunner::kFrameTime)));
    pointer(r, true, from);
    ui.pointerDown(engine::UiScreen::kTapPointer, from);
    co_await r.frames(1);
    for (int i = 1; i <= n; ++i) {
      // i starts at 1 and ends at n, so the first step already moves and the last one reaches the
      // end point. With n = 4, a drag from x = 100 to x = 300 passes 150, 200, 250 and 300.
      float t = static_cast<float>(i) / static_cast<float>(n);
      Vec2 p = from + (to - from) * t;
      pointer(r, true, p);
      ui.pointerDrag(engine::UiScreen::kTapPointer, p);
      co_await r.frames(1);
    }
    pointer(r, false, to);
    ui.pointerUp(engine::UiScreen::kTapPointer, to);
    co_await r.frames(1);
    co_return;
  };
}

Step type(const Args& a, ScriptRunner&) {
  std::string text = a.rest(0);
  return [text](ScriptRunner& r) -> Play {
    // typeText answers whether a field took the text, so an earlier line has to have given an
    // input field the focus.
    if (!engine::UiScreen::of(r.engine()).typeText(text))
      throw CheckFailed("expected a focused input field, got none");
    co_return;
  };
}

// The release runs when the play goes on after its last frame and before the next line starts.
// `hold fire 0.5` thus keeps the control down for 30 frames; with 0 seconds it is pressed and
// released without a frame.
Step hold(const Args& a, ScriptRunner&) {
  a.count(2);
  touch::Control c = controlArg(a, 0);
  float s = secondsArg(a, 1);
  return [c, s](ScriptRunner& r) -> Play {
    controls(r).setHeld(c, true);
    co_await r.seconds(s);
    controls(r).setHeld(c, false);
    co_return;
  };
}

// Holds the control for exactly one frame, the shortest press that a stepped frame can see.
Step press(const Args& a, ScriptRunner&) {
  a.count(1);
  touch::Control c = controlArg(a, 0);
  return [c](ScriptRunner& r) -> Play {
    controls(r).setHeld(c, true);
    co_await r.frames(1);
    controls(r).setHeld(c, false);
    co_return;
  };
}

// Each axis is limited to -1 to 1 by itself. The stick goes back to the zero vector once the
// frames have passed, so a following line starts with it at rest.
Step stick(const Args& a, ScriptRunner&) {
  a.count(3);
  Vec2 v{a.number(0, -1, 1), a.number(1, -1, 1)};
  float s = secondsArg(a, 2);
  return [v, s](ScriptRunner& r) -> Play {
    controls(r).setStick(v);
    co_await r.seconds(s);
    controls(r).setStick({});
    co_return;
  };
}

// The two numbers have no range, unlike those of the stick. One frame passes so that the game runs
// with this movement before the next line plays.
Step look(const Args& a, ScriptRunner&) {
  a.count(2);
  Vec2 d{a.number(0), a.number(1)};
  return [d](ScriptRunner& r) -> Play {
    controls(r).addLook(d);
    co_await r.frames(1);
    co_return;
  };
}

Step setInt(const Args& a, ScriptRunner&) {
  a.count(2);
  std::string key = a.word(0);
  // whole() needs a lower bound, and INT_MIN leaves the full int range open, negative values
  // included.
  int v = a.whole(1, INT_MIN);
  return [key, v](ScriptRunner& r) -> Play {
    r.engine().settings().setInt(key, v);
    co_return;
  };
}

Step setString(const Args& a, ScriptRunner&) {
  // The key is one word, so a key with spaces must be quoted. The value is the rest of the line:
  // `setString name Ann Lee` stores "Ann Lee", and a line without a value is refused when read.
  std::string key = a.word(0), v = a.rest(1);
  return [key, v](ScriptRunner& r) -> Play {
    r.engine().settings().setString(key, v);
    co_return;
  };
}

Step call(const Args& a, ScriptRunner& runner) {
  std::string name = a.word(0), path = a.word(1);
  // Exactly one dot is accepted: "Door.Open" names the type Door and its operation Open, while
  // "Door.Open.Now" is refused. Unlike a field path, an operation cannot be reached through
  // references.
  auto dot = path.find('.');
  if (dot == std::string::npos || path.find('.', dot + 1) != std::string::npos)
    throw ScriptError("expected TYPE.OP, got " + inQuotes(path));
  const engine::TypeInfo* type = runner.engine().registry().find(path.substr(0, dot));
  if (!type) throw ScriptError("no component type named " + inQuotes(path.substr(0, dot)));
  const engine::OpInfo* op = type->op(path.substr(dot + 1));
  if (!op) throw ScriptError(type->name + " has no operation " + inQuotes(path.substr(dot + 1)));
  engine::OpArg arg;
  std::string argObject;
  // The kind the operation declares decides how many words may follow and how they are read, so a
  // wrong argument is found before anything plays.
  switch (op->arg) {
    case engine::ArgKind::None:
      a.count(2);
      break;
    case engine::ArgKind::Int:
      a.count(3);
      arg = a.whole(2, INT_MIN);
      break;
    case engine::ArgKind::Float:
      a.count(3);
      arg = a.number(2);
      break;
    case engine::ArgKind::String:
      // Text and object names take the rest of the line and may contain spaces, so these two kinds
      // have no word count.
      arg = a.rest(2);
      break;
    case engine::ArgKind::Object:
      // Only the name is kept, because the object has to be looked up when the line plays; it may
      // not exist while the script is read.
      argObject = a.rest(2);
      break;
  }
  // Copies the pointers type and op, so the registry's entries must stay in place until the line
  // has played.
  return [=](ScriptRunner& r) -> Play {
    SceneObject& o = r.object(name, *type);
    // object() checks the type only for "*". An object found by its name may lack the component.
    engine::Component* c = componentOf(o, *type, r.engine().registry());
    if (!c) throw CheckFailed("expected a " + type->name + " on " + inQuotes(o.name) + ", got none");
    // argObject is filled only for the Object kind, so it also tells which argument to pass. An
    // operation without an argument gets the default OpArg.
    op->call(*c, argObject.empty() ? arg : engine::OpArg(engine::Ref<SceneObject>(&r.object(argObject))));
    co_return;
  };
}

Step expectScene(const Args& a, ScriptRunner&) {
  std::string name = a.rest(0);
  return [name](ScriptRunner& r) -> Play {
    const std::string& now = r.engine().scene().name();
    if (now != name) throw CheckFailed("expected scene " + inQuotes(name) + ", got " + inQuotes(now));
    co_return;
  };
}

Step expectInt(const Args& a, ScriptRunner&) {
  a.count(2);
  std::string key = a.word(0);
  int v = a.whole(1, INT_MIN);
  return [key, v](ScriptRunner& r) -> Play {
    int now = r.engine().settings().getInt(key);
    // Stored settings are compared exactly, here and in expect string; the tolerance of sameValue
    // is for expect field and expect timescale.
    if (now != v)
      throw CheckFailed("expected " + inQuotes(key) + " = " + std::to_string(v) + ", got " +
                        std::to_string(now));
    co_return;
  };
}

Step expectString(const Args& a, ScriptRunner&) {
  std::string key = a.word(0), v = a.rest(1);
  return [key, v](ScriptRunner& r) -> Play {
    std::string now = r.engine().settings().getString(key);
    if (now != v)
      throw CheckFailed("expected " + inQuotes(key) + " = " + inQuotes(v) + ", got " + inQuotes(now));
    co_return;
  };
}

Step expectField(const Args& a, ScriptRunner& runner) {
  std::string name = a.word(0);
  // Parsed while the script is read, so a misspelt type or field ends the run with code 2 before
  // the first line plays. What the objects hold is looked up only when the line plays.
  FieldPath path = FieldPath::parse(a.word(1), runner.engine().registry());
  std::string v = a.rest(2);
  return [=](ScriptRunner& r) -> Play {
    SceneObject& o = r.object(name, path.firstType());
    // follow() gives the component that holds the last field, and valueText() needs exactly that
    // component.
    std::string now = path.valueText(path.follow(o, r.engine().registry()));
    // Numbers may differ by 0.001, so "(1, 2)" is accepted for "(1.0004, 2)"; the text between
    // them must be the same.
    if (!sameValue(v, now))
      throw CheckFailed("expected " + path.text() + " of " + inQuotes(o.name) + " = " + v + ", got " + now);
    co_return;
  };
}

// The object at the end of a reference path, or a failure naming the path.
SceneObject& referenced(ScriptRunner& r, const std::string& name, const FieldPath& path) {
  SceneObject& o = r.object(name, path.firstType());
  engine::Component& holder = path.follow(o, r.engine().registry());
  // The reference can be empty at this moment even though its path was valid when read, so this is
  // a failed check and not a script error.
  SceneObject* target = path.target(holder);
  if (!target)
    throw CheckFailed("expected " + path.text() + " of " + inQuotes(o.name) + " to refer to an object, got " +
                      path.last().field->text(holder));
  return *target;
}

Step expectLabel(const Args& a, ScriptRunner& runner) {
  std::string name = a.word(0);
  FieldPath path = FieldPath::parse(a.word(1), runner.engine().registry());
  // Refuses a path to a plain value when the script is read. referenced() relies on this, since
  // target() can only be asked of a reference field.
  path.requireReference();
  std::string v = a.rest(2);
  return [=](ScriptRunner& r) -> Play {
    SceneObject& target = referenced(r, name, path);
    // The path leads to the object that carries the Text, not to the Text's own field. The label
    // must then match to the letter, without the tolerance for numbers.
    auto* label = target.get<engine::Text>();
    if (!label) throw CheckFailed("expected a Text on " + inQuotes(target.name) + ", got none");
    if (label->text != v)
      throw CheckFailed("expected label " + inQuotes(v) + ", got " + inQuotes(label->text));
    co_return;
  };
}

// Builds both commands from one body. `expect hidden` still needs a reference that leads to an
// object: an empty one fails both commands and does not count as hidden.
Command expectVisibility(bool shown) {
  return [shown](const Args& a, ScriptRunner& runner) -> Step {
    a.count(2);
    std::string name = a.word(0);
    FieldPath path = FieldPath::parse(a.word(1), runner.engine().registry());
    path.requireReference();
    return [=](ScriptRunner& r) -> Play {
      SceneObject& target = referenced(r, name, path);
      if (target.activeInHierarchy() != shown)
        throw CheckFailed("expected " + inQuotes(target.name) +
                          (shown ? " shown, got hidden" : " hidden, got shown"));
      co_return;
    };
  };
}

// expect log / event / link: something recorded so far contains the text.
// The runner watches the record from the start of the play, so a line the record's cap has since
// dropped still counts.
Command expectRecorded(const char* what, engine::History& (*record)(Engine&)) {
  return [what, record](const Args& a, ScriptRunner& runner) -> Step {
    std::string text = a.rest(0);
    // Registered while the script is read, before start() begins to listen. Each line gets its own
    // flag, and the record returned here must stay at its address for the whole play.
    auto seen = runner.watch(record(runner.engine()), text);
    return [=](ScriptRunner&) -> Play {
      // Only the flag is read, so the entry may have come at any time before this line; the check
      // says nothing about the order of entries.
      if (!*seen)
        throw CheckFailed(std::string("expected ") + what + " containing " + inQuotes(text) + ", got none");
      co_return;
    };
  };
}

Step expectTimescale(const Args& a, ScriptRunner&) {
  a.count(1);
  std::string v = a.word(0);
  // Called only for its check, which refuses a word that is not a number while the script is read.
  // The text itself is kept, since sameValue compares texts.
  a.number(0);
  return [v](ScriptRunner& r) -> Play {
    std::string now = engine::formatFloat(r.engine().time().timeScale);
    if (!sameValue(v, now)) throw CheckFailed("expected time scale " + v + ", got " + now);
    co_return;
  };
}

Step screenshot(const Args& a, ScriptRunner&) {
  std::string file = a.rest(0);
  return [file](ScriptRunner& r) -> Play {
    // Tested when the line plays, so a headless run still plays the lines before it and then ends
    // with code 1.
    if (!r.setup().screenshot)
      throw CheckFailed("expected a screenshot in " + inQuotes(file) +
                        ", got none: screenshots need the game window and this run is headless");
    std::string error = r.setup().screenshot(file);
    if (!error.empty()) throw CheckFailed("expected a screenshot in " + inQuotes(file) + ", got " + error);
    co_return;
  };
}

// addDirect marks the commands that change the game without going through the player's inputs;
// their lines are handed to onDirect before they run. A new command has to be entered with the
// right one of the two calls.
CommandTable makeStandard() {
  CommandTable t;
  t.addDirect("load", load);
  // Shares its first word with the two entries below. The order of the entries does not matter,
  // since find tries two-word names first.
  t.add("wait", wait);
  t.add("wait scene", waitScene);
  t.add("wait object", waitObject);
  t.add("frames", frames);
  t.addDirect("tap", tap);
  t.add("tapAt", tapAt);
  t.add("swipe", swipe);
  t.add("type", type);
  t.add("hold", hold);
  t.add("press", press);
  t.add("stick", stick);
  t.add("look", look);
  t.addDirect("set", setInt);
  t.addDirect("setString", setString);
  t.addDirect("call", call);
  t.add("expect scene", expectScene);
  t.add("expect int", expectInt);
  t.add("expect string", expectString);
  t.add("expect field", expectField);
  t.add("expect label", expectLabel);
  t.add("expect shown", expectVisibility(true));
  t.add("expect hidden", expectVisibility(false));
  // The lambda captures nothing, so it converts to the plain function pointer that expectRecorded
  // takes.
  t.add("expect log", expectRecorded("a log line", [](Engine& e) -> engine::History& { return e.log().history(); }));
  t.add("expect event",
        expectRecorded("an analytics event", [](Engine& e) -> engine::History& { return e.analytics().history(); }));
  t.add("expect link",
        expectRecorded("an opened link", [](Engine& e) -> engine::History& { return e.links().history(); }));
  t.add("expect timescale", expectTimescale);
  t.add("screenshot", screenshot);
  return t;
}

}  // namespace

const CommandTable& CommandTable::standard() {
  // Built on the first call and kept until the program ends, so runners may hold pointers to its
  // commands. It is const; a module that adds commands works on a copy.
  static const CommandTable table = makeStandard();
  return table;
}

}  // namespace script

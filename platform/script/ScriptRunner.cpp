// Reading a script, playing its steps over fixed frames, and reporting the first failure by line.
#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/engine/FloatText.h"
#include "platform/engine/WholeFile.h"
#include "platform/script/FieldPath.h"

namespace script {

namespace {

// The small extra lets a difference of 0.001 pass when binary rounding puts it slightly above
// 0.001.
constexpr double kTolerance = 0.001 + 1e-9;

// Text split into runs of numbers and of everything else.
struct Piece {
  bool isNumber;
  double number;
  std::string text;
};

// Splits "(1, -2.5)" into "(", 1, ", ", -2.5 and ")". A minus sign belongs to a number only when a
// digit, or a point and a digit, follows it.
std::vector<Piece> pieces(const std::string& s) {
  std::vector<Piece> out;
  auto digit = [&](std::size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  for (std::size_t i = 0; i < s.size();) {
    auto numberAt = [&](std::size_t k) { return digit(k) || (k < s.size() && s[k] == '.' && digit(k + 1)); };
    bool starts = numberAt(i) || (s[i] == '-' && numberAt(i + 1));
    double v = 0;
    if (starts) {
      auto [end, ec] = engine::readFloat(s.data() + i, s.data() + s.size(), v);
      if (ec == std::errc()) {
        out.push_back({true, v, {}});
        i = static_cast<std::size_t>(end - s.data());
        continue;
      }
    }
    // Characters that start no readable number are gathered into one text piece, so a new piece is
    // opened only at the start or after a number.
    if (out.empty() || out.back().isNumber) out.push_back({false, 0, {}});
    out.back().text += s[i++];
  }
  return out;
}

}  // namespace

bool sameValue(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  auto a = pieces(expected), b = pieces(actual);
  // Pieces are compared pair by pair, so both texts need the same layout: "(1, 2)" matches "(1.0,
  // 2.0005)" but not "(1,2)", whose separator differs.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].isNumber != b[i].isNumber) return false;
    if (a[i].isNumber ? std::abs(a[i].number - b[i].number) > kTolerance : a[i].text != b[i].text)
      return false;
  }
  return true;
}

ScriptRunner::ScriptRunner(engine::Engine& engine, ScriptSetup setup)
    : engine_(engine), setup_(std::move(setup)) {}

std::shared_ptr<const bool> ScriptRunner::watch(engine::History& record, std::string text) {
  auto seen = std::make_shared<bool>(false);
  // The record is kept by address and must outlive the watch. The flag is shared: the listener
  // sets it, and the caller reads it when its line plays.
  watches_.push_back({&record, std::move(text), seen});
  return seen;
}

// Listens to every watched record while the script plays, and no longer.
class ScriptRunner::Listening {
 public:
  explicit Listening(std::vector<Watch>& watches) {
    for (Watch& w : watches) {
      if (w.record->contains(w.text)) *w.seen = true;
      // One listener per record is enough, as it goes through all watches of that record. It
      // refers to the runner's own vector, which must therefore outlive this object.
      if (std::none_of(handles_.begin(), handles_.end(), [&](const auto& h) { return h.first == w.record; }))
        handles_.emplace_back(w.record, w.record->listen([&watches, record = w.record](const std::string& entry) {
          for (Watch& each : watches)
            if (each.record == record && !*each.seen && entry.find(each.text) != std::string::npos) *each.seen = true;
        }));
    }
  }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  ~Listening() {
    for (auto& [record, handle] : handles_) record->unlisten(handle);
  }

 private:
  std::vector<std::pair<engine::History*, std::size_t>> handles_;
};

// Defined here because the unique_ptr member needs the complete Listening type to delete it.
ScriptRunner::~ScriptRunner() = default;

ScriptRunner::Compiled ScriptRunner::compile(const std::string& line) {
  // A table given in the setup replaces the standard one for this runner. It is held by pointer
  // and must outlive the runner.
  const CommandTable& table = setup_.commands ? *setup_.commands : CommandTable::standard();
  auto words = splitWords(line);
  if (words.empty()) return {};
  std::size_t nameWords = 0;
  const Command* command = table.find(words, nameWords);
  if (!command) throw ScriptError("unknown command \"" + words[0].text + "\"");
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(nameWords));
  return {(*command)(Args(std::move(words)), *this), table.isDirect(command)};
}

int ScriptRunner::start(const std::string& text, std::ostream& err) {
  err_ = &err;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  try {
    while (std::getline(lines, line)) {
      ++number;
      Compiled c = compile(line);
      if (c.step) lines_.push_back({number, std::move(c.step), c.direct ? line : std::string()});
    }
  } catch (const ScriptError& e) {
    err << "script line " << number << ": " << e.what() << "\n";
    // Nothing may play from a script with a bad line, so the lines already read are dropped too.
    // With no listening_, advance() returns false at once.
    lines_.clear();
    next_ = 0;
    return result_ = 2;
  }
  // Created only after every line is read, because reading the lines is what registers the
  // watches.
  listening_ = std::make_unique<Listening>(watches_);
  return 0;
}

bool ScriptRunner::end(int code) {
  result_ = code;
  // The swap in Play's move assignment hands the old coroutine to the temporary, which destroys
  // it. A play that was still waiting does not run the rest of its body.
  current_ = Play();
  waiting_ = 0;
  next_ = lines_.size();
  listening_.reset();
  return false;
}

bool ScriptRunner::advance() {
  if (!listening_) return false;
  // Lines that need no frame play one after another within a single call. For `frames 3`, resume()
  // gives 3, three calls each step one frame, and the next call finishes the line and goes on.
  while (true) {
    // The frame a line waits for, one per call.
    if (waiting_ > 0) {
      // Tested only when a frame is due, so lines that take no frames still play once the limit is
      // reached.
      if (setup_.lastFrame && engine_.time().frameCount >= *setup_.lastFrame) {
        *err_ << "script line " << lines_[next_ - 1].number << ": stopped after " << *setup_.lastFrame
              << " frames, the frame limit; the lines from here on were not played\n";
        return end(0);
      }
      engine_.step(kFrameTime);
      --waiting_;
      return true;
    }
    if (current_.done()) {
      if (next_ == lines_.size()) return end(0);
      // next_ moves on at once, so the line being played is lines_[next_ - 1], as the messages use
      // it.
      const Line& line = lines_[next_++];
      if (!line.direct.empty() && setup_.onDirect) setup_.onDirect(line.direct);
      // This only creates the coroutine, which starts suspended; its body first runs in resume()
      // below. The body reads the captures of the step stored in lines_, so that vector must not
      // change while a play is alive.
      current_ = line.step(*this);
    }
    try {
      waiting_ = current_.resume();
    } catch (const CheckFailed& e) {
      *err_ << "script line " << lines_[next_ - 1].number << ": " << e.what() << "\n";
      return end(1);
    }
  }
}

int ScriptRunner::run(const std::string& text, std::ostream& err) {
  if (int code = start(text, err)) return code;
  while (advance()) {
  }
  return result();
}

void ScriptRunner::runLine(const std::string& line) {
  Compiled c = compile(line);
  if (!c.step) return;
  // Declared after c, so the play is destroyed before the step whose captures it uses. With
  // stepFrames off, the waits never suspend, resume() gives 0 at once and no frame is stepped
  // here.
  Play play = c.step(*this);
  for (int n = play.resume(); n > 0; n = play.resume())
    for (int i = 0; i < n; ++i) engine_.step(kFrameTime);
}

// The small deduction keeps a quotient that rounding left just above a whole number from costing
// an extra frame: 0.5 s gives 30 frames, while 0.51 s is 30.6 and gives 31.
FramesWait ScriptRunner::seconds(float s) const { return frames(static_cast<int>(std::ceil(s / kFrameTime - 1e-4f))); }

namespace {

engine::SceneObject& pick(const engine::Engine& engine, const std::string& what,
                          const std::function<bool(const engine::SceneObject&)>& matches) {
  std::vector<engine::SceneObject*> active, inactive;
  for (engine::SceneObject* o : engine.allObjects()) {
    // Objects already queued for destruction are passed over, so they neither match nor make a
    // name ambiguous.
    if (o->destroyQueued() || !matches(*o)) continue;
    (o->activeInHierarchy() ? active : inactive).push_back(o);
  }
  if (active.size() == 1) return *active.front();
  if (active.size() > 1)
    throw CheckFailed("expected one active object " + what + ", got " + std::to_string(active.size()));
  // Several inactive matches are no error; the first one is taken.
  if (!inactive.empty()) return *inactive.front();
  throw CheckFailed("expected an object " + what + ", got none");
}

}  // namespace

engine::SceneObject& ScriptRunner::object(const std::string& name, const engine::TypeInfo& type) const {
  // For a plain name the type is not checked, so the caller must look for the component itself.
  if (name != "*") return object(name);
  const engine::Registry& registry = engine_.registry();
  return pick(engine_, "with a " + type.name,
              [&](const engine::SceneObject& o) { return componentOf(o, type, registry) != nullptr; });
}

engine::SceneObject& ScriptRunner::object(const std::string& name) const {
  return pick(engine_, "named \"" + name + "\"",
              [&](const engine::SceneObject& o) { return o.name == name; });
}

int runScript(engine::Engine& engine, const std::string& text, std::ostream& err, const ScriptSetup& setup) {
  return ScriptRunner(engine, setup).run(text, err);
}

int runScriptFile(engine::Engine& engine, const std::string& path, std::ostream& err,
                  const ScriptSetup& setup) {
  engine::WholeFile read = engine::readWholeFile(path, kMaxScriptBytes);
  if (!read.ok()) {
    err << "script " << path << ": " << (read.missing ? "cannot be read (no such file)" : read.error) << "\n";
    return 2;
  }
  return runScript(engine, read.text, err, setup);
}

}  // namespace script

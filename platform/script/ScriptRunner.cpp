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

constexpr double kTolerance = 0.001 + 1e-9;

// Thrown by a step that would pass the run's frame limit; the run ends there.
struct FramesUsedUp {};

// Text split into runs of numbers and of everything else.
struct Piece {
  bool isNumber;
  double number;
  std::string text;
};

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
    if (out.empty() || out.back().isNumber) out.push_back({false, 0, {}});
    out.back().text += s[i++];
  }
  return out;
}

}  // namespace

bool sameValue(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  auto a = pieces(expected), b = pieces(actual);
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
  watches_.push_back({&record, std::move(text), seen});
  return seen;
}

// Listens to every watched record while the script plays, and no longer.
class ScriptRunner::Listening {
 public:
  explicit Listening(std::vector<Watch>& watches) {
    for (Watch& w : watches) {
      if (w.record->contains(w.text)) *w.seen = true;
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

ScriptRunner::Compiled ScriptRunner::compile(const std::string& line) {
  const CommandTable& table = setup_.commands ? *setup_.commands : CommandTable::standard();
  auto words = splitWords(line);
  if (words.empty()) return {};
  std::size_t nameWords = 0;
  const Command* command = table.find(words, nameWords);
  if (!command) throw ScriptError("unknown command \"" + words[0].text + "\"");
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(nameWords));
  return {(*command)(Args(std::move(words)), *this), table.isDirect(command)};
}

int ScriptRunner::run(const std::string& text, std::ostream& err) {
  struct Line {
    int number;
    Step step;
    std::string direct;  // the line itself, for a direct command
  };
  std::vector<Line> steps;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  try {
    while (std::getline(lines, line)) {
      ++number;
      Compiled c = compile(line);
      if (c.step) steps.push_back({number, std::move(c.step), c.direct ? line : std::string()});
    }
  } catch (const ScriptError& e) {
    err << "script line " << number << ": " << e.what() << "\n";
    return 2;
  }
  Listening listening(watches_);
  for (auto& [at, step, direct] : steps) {
    try {
      if (!direct.empty() && setup_.onDirect) setup_.onDirect(direct);
      step(*this);
    } catch (const CheckFailed& e) {
      err << "script line " << at << ": " << e.what() << "\n";
      return 1;
    } catch (const FramesUsedUp&) {
      err << "script line " << at << ": stopped after " << *setup_.lastFrame
          << " frames, the frame limit; the lines from here on were not played\n";
      return 0;
    }
  }
  return 0;
}

void ScriptRunner::runLine(const std::string& line) {
  if (Compiled c = compile(line); c.step) c.step(*this);
}

void ScriptRunner::frames(int n) {
  if (!setup_.stepFrames) return;
  for (int i = 0; i < n; ++i) {
    if (setup_.lastFrame && engine_.time().frameCount >= *setup_.lastFrame) throw FramesUsedUp{};
    engine_.step(kFrameTime);
  }
}

void ScriptRunner::seconds(float s) { frames(static_cast<int>(std::ceil(s / kFrameTime - 1e-4f))); }

namespace {

engine::SceneObject& pick(const engine::Engine& engine, const std::string& what,
                          const std::function<bool(const engine::SceneObject&)>& matches) {
  std::vector<engine::SceneObject*> active, inactive;
  for (engine::SceneObject* o : engine.allObjects()) {
    if (o->destroyQueued() || !matches(*o)) continue;
    (o->activeInHierarchy() ? active : inactive).push_back(o);
  }
  if (active.size() == 1) return *active.front();
  if (active.size() > 1)
    throw CheckFailed("expected one active object " + what + ", got " + std::to_string(active.size()));
  if (!inactive.empty()) return *inactive.front();
  throw CheckFailed("expected an object " + what + ", got none");
}

}  // namespace

engine::SceneObject& ScriptRunner::object(const std::string& name, const engine::TypeInfo& type) const {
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

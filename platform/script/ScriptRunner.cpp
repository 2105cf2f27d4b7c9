// Reading a script, playing its steps over fixed frames, and reporting the first failure by line.
#include "platform/script/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/script/FieldPath.h"

namespace script {

namespace {

constexpr double kTolerance = 0.001 + 1e-9;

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
      auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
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

int ScriptRunner::run(const std::string& text, std::ostream& err) {
  const CommandTable& table = setup_.commands ? *setup_.commands : CommandTable::standard();
  std::vector<std::pair<int, Step>> steps;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  try {
    while (std::getline(lines, line)) {
      ++number;
      auto words = splitWords(line);
      if (words.empty()) continue;
      std::size_t nameWords = 0;
      const Command* command = table.find(words, nameWords);
      if (!command) throw ScriptError("unknown command \"" + words[0].text + "\"");
      words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(nameWords));
      steps.emplace_back(number, (*command)(Args(std::move(words)), *this));
    }
  } catch (const ScriptError& e) {
    err << "script line " << number << ": " << e.what() << "\n";
    return 2;
  }
  for (auto& [at, step] : steps) {
    try {
      step(*this);
    } catch (const CheckFailed& e) {
      err << "script line " << at << ": " << e.what() << "\n";
      return 1;
    }
  }
  return 0;
}

void ScriptRunner::frames(int n) {
  for (int i = 0; i < n; ++i) engine_.step(kFrameTime);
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
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, ec) || !in) {
    err << "script " << path << ": cannot be read (no such file)\n";
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    err << "script " << path << ": cannot be read\n";
    return 2;
  }
  return runScript(engine, text.str(), err, setup);
}

}  // namespace script

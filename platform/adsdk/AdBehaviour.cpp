// Reading the stand-ins' behaviour from content and drawing load outcomes from their patterns.
#include "platform/adsdk/AdBehaviour.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/content/ContentLimits.h"

namespace adsdk {

using nlohmann::json;

namespace {

// Turns the "networks" section into one slot per network and ad kind, then serves load outcomes
// from those slots. Reading descends from network to kind to pattern step and extends a path such
// as networks.admob.banner.pattern[0] on the way, so the exception names the entry. Each kind read
// is stored through set, which also rewinds its pattern, and nextLoad moves that position on with
// each call.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

void requireObject(const json& j, const std::string& where) {
  if (!j.is_object()) fail(where, "expected an object");
}

int wholeNumber(const json& j, const std::string& where, int min) {
  // The range is tested as long long before the narrowing to int, so 3000000000 is refused rather
  // than wrapped. A number written 2.0 is a float to the JSON library and is refused too.
  if (!j.is_number_integer() || j.get<long long>() < min || j.get<long long>() > 1'000'000)
    fail(where, "expected a whole number from " + std::to_string(min) + " to 1000000");
  return j.get<int>();
}

bool flag(const json& j, const std::string& where) {
  if (!j.is_boolean()) fail(where, "expected true or false");
  return j.get<bool>();
}

std::string text(const json& j, const std::string& where) {
  if (!j.is_string()) fail(where, "expected a string");
  return j.get<std::string>();
}

// "fill", or {"fill": true} / {"fail": "message"} with an optional "times".
PatternStep readStep(const json& j, const std::string& where) {
  PatternStep step;
  if (j.is_string()) {
    if (j.get<std::string>() != "fill") fail(where, "expected \"fill\" or an object");
    return step;
  }
  requireObject(j, where);
  bool outcomeGiven = false;
  for (const auto& [key, value] : j.items()) {
    std::string at = where + "." + key;
    if (key == "times") {
      step.times = wholeNumber(value, at, 1);
      continue;
    }
    // Reached by every key except "times", so a second outcome is refused whichever comes first,
    // while "times" may stand anywhere.
    if (outcomeGiven) fail(where, "give either \"fill\" or \"fail\"");
    outcomeGiven = true;
    if (key == "fill") {
      if (!flag(value, at)) fail(at, "a step that does not fill is written {\"fail\": \"message\"}");
    } else if (key == "fail") {
      step.outcome = {false, text(value, at)};
    } else {
      fail(at, "unknown key");
    }
  }
  if (!outcomeGiven) fail(where, "give either \"fill\" or \"fail\"");
  return step;
}

KindBehaviour readKind(const json& j, const std::string& where) {
  requireObject(j, where);
  KindBehaviour kind;
  for (const auto& [key, value] : j.items()) {
    std::string at = where + "." + key;
    if (key == "frames") {
      kind.frames = wholeNumber(value, at, 0);
    } else if (key == "pattern") {
      if (!value.is_array() || value.empty()) fail(at, "expected a list of at least one step");
      // The default pattern already holds one fill step; without the clear it would come before
      // the listed steps.
      kind.pattern.clear();
      for (std::size_t i = 0; i < value.size(); ++i)
        kind.pattern.push_back(readStep(value[i], at + "[" + std::to_string(i) + "]"));
    } else if (key == "click") {
      kind.click = flag(value, at);
    } else if (key == "outcome") {
      auto outcome = viewOutcomeNamed(text(value, at));
      if (!outcome) fail(at, "expected \"finished\", \"skipped\" or \"failed\"");
      kind.outcome = *outcome;
    } else {
      fail(at, "unknown key");
    }
  }
  return kind;
}

}  // namespace

AdBehaviour AdBehaviour::fromJson(const json& section) {
  const std::string root = "networks";
  requireObject(section, root);
  AdBehaviour b;
  for (const auto& [key, value] : section.items()) {
    std::string at = root + "." + key;
    if (key == "showSeconds") {
      // The range test is negated so that a NaN, for which both comparisons are false, is refused
      // as well.
      if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= engine::kMaxMagnitude))
        fail(at, "expected a number of seconds, 0 to 1e9");
      b.showSeconds = value.get<float>();
      continue;
    }
    auto network = networkNamed(key);
    if (!network) fail(at, "unknown network");
    requireObject(value, at);
    for (const auto& [name, entry] : value.items()) {
      std::string entryAt = at + "." + name;
      // These two keys belong to one network; under another they fall through to kindNamed, match
      // no kind and end as an unknown key.
      if (*network == Network::EngineAds && name == "supported") {
        b.placementsSupported = flag(entry, entryAt);
      } else if (*network == Network::EngineAds && name == "rewardedPlacement") {
        b.rewardedPlacement = text(entry, entryAt);
      } else if (auto kind = kindNamed(name)) {
        b.set(*network, *kind, readKind(entry, entryAt));
      } else {
        fail(entryAt, "unknown key");
      }
    }
  }
  return b;
}

void AdBehaviour::set(Network network, AdKind kind, KindBehaviour behaviour) {
  Slot& s = slot(network, kind);
  // nextLoad indexes the pattern and divides by its size, so it must never be empty; an empty one
  // becomes a single fill.
  if (behaviour.pattern.empty()) behaviour.pattern.push_back(PatternStep{});
  s.behaviour = std::move(behaviour);
  // The old position could lie past the end of a shorter new pattern. The load count is kept, so
  // loadsRequested runs on across replacements.
  s.step = 0;
  s.usedOfStep = 0;
}

LoadOutcome AdBehaviour::nextLoad(Network network, AdKind kind) {
  Slot& s = slot(network, kind);
  ++s.loads;
  const PatternStep& step = s.behaviour.pattern[s.step];
  LoadOutcome outcome = step.outcome;
  // With a fill of times 2 followed by a failure of times 1, successive calls give fill, fail only
  // after a second fill, then fill again as the step wraps from 1 to 0.
  if (++s.usedOfStep >= step.times) {
    s.usedOfStep = 0;
    s.step = (s.step + 1) % s.behaviour.pattern.size();
  }
  return outcome;
}

}  // namespace adsdk

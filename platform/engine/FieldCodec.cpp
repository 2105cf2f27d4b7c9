// Reading field values from scene files and writing them back as text.
#include "platform/engine/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/content/ContentLimits.h"

namespace engine {

using nlohmann::json;

// Turns parsed JSON into field values, prints values as text and feeds them to the state hash.
// Each read checks its input and reports a mismatch through FieldContext::fail, which does not
// return, so the lines after a check can rely on it. Values built from floats pass through
// boundedNumber; integers and layer masks have range checks of their own. For object and component
// references the helpers at the end check only the form of the text, and the loader finds the
// target later. Text is rounded for reading, so hashing takes the values themselves.
std::string formatFloat(double v) {
  char buf[32];
  // Six significant digits hide float noise, so 0.1f prints as 0.1, but they also round: 1234567
  // becomes 1.23457e+06. The text is therefore no exact copy of the value.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Every number a field takes is finite and at most kMaxMagnitude either way, so it converts to a float
// (and, later, to the game's ints) safely.
static double boundedNumber(const json& j, FieldContext& c) {
  if (!j.is_number()) c.fail(std::string("expected a number, got ").append(j.type_name()));
  double v = j.get<double>();
  // The finite test is needed beside the size test because any comparison with NaN is false, which
  // would let NaN through.
  if (!std::isfinite(v) || std::abs(v) > kMaxMagnitude)
    c.fail("the number " + formatFloat(v) + " is out of range (at most 1e9 either way)");
  return v;
}

static float number(const json& j, FieldContext& c) { return static_cast<float>(boundedNumber(j, c)); }

static std::vector<float> numbers(const json& j, FieldContext& c, std::size_t min, std::size_t max,
                                  const char* what) {
  // The length is checked before any element is read, so callers may index up to min - 1 without a
  // test of their own. Only a caller that passes a larger max, as colours do, has to look at the
  // size.
  if (!j.is_array() || j.size() < min || j.size() > max) c.fail(std::string("expected ") + what);
  std::vector<float> out;
  for (auto& e : j) out.push_back(number(e, c));
  return out;
}

void FieldCodec<bool>::read(bool& v, const json& j, FieldContext& c) {
  // Numbers do not stand in for booleans: 0 and 1 are refused.
  if (!j.is_boolean()) c.fail(std::string("expected true or false, got ").append(j.type_name()));
  v = j.get<bool>();
}
std::string FieldCodec<bool>::text(const bool& v) { return v ? "true" : "false"; }

void FieldCodec<int>::read(int& v, const json& j, FieldContext& c) {
  // A JSON number written with a decimal point, such as 3.0, is stored as floating point and is
  // refused here even though its value is whole.
  if (j.is_number_integer()) {
    // Taken as 64 bits first, so that 3000000000 is still intact when it is compared with the
    // limits of int.
    auto n = j.get<std::int64_t>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
      v = static_cast<int>(n);
      return;
    }
    c.fail("integer out of range");
  }
  c.fail(std::string("expected an integer, got ").append(j.type_name()));
}
std::string FieldCodec<int>::text(const int& v) { return std::to_string(v); }

void FieldCodec<float>::read(float& v, const json& j, FieldContext& c) { v = number(j, c); }
std::string FieldCodec<float>::text(const float& v) { return formatFloat(v); }

// Goes straight to boundedNumber, since number() would round the value to float precision.
void FieldCodec<double>::read(double& v, const json& j, FieldContext& c) { v = boundedNumber(j, c); }
std::string FieldCodec<double>::text(const double& v) { return formatFloat(v); }

void FieldCodec<std::string>::read(std::string& v, const json& j, FieldContext& c) {
  if (!j.is_string()) c.fail(std::string("expected a string, got ").append(j.type_name()));
  v = j.get<std::string>();
}
std::string FieldCodec<std::string>::text(const std::string& v) { return v; }

void FieldCodec<Vec3>::read(Vec3& v, const json& j, FieldContext& c) {
  auto n = numbers(j, c, 3, 3, "a list of 3 numbers");
  v = {n[0], n[1], n[2]};
}
// "(1, 2, 3)" with a name in front when given: "RGBA(1, 0, 0, 1)".
static std::string tuple(const char* name, std::initializer_list<float> values) {
  std::string out(name);
  out.append("(");
  for (float v : values) {
    // The opening bracket is still the last character only before the first value, so the
    // separator is skipped just once.
    if (out.back() != '(') out.append(", ");
    out.append(formatFloat(v));
  }
  return out.append(")");
}

std::string FieldCodec<Vec3>::text(const Vec3& v) { return tuple("", {v.x, v.y, v.z}); }

void FieldCodec<Vec2>::read(Vec2& v, const json& j, FieldContext& c) {
  auto n = numbers(j, c, 2, 2, "a list of 2 numbers");
  v = {n[0], n[1]};
}
std::string FieldCodec<Vec2>::text(const Vec2& v) { return tuple("", {v.x, v.y}); }

// Gives 0 to 15 for a digit in either case and -1 for any other character, which the caller must
// test before combining digits.
static int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// A colour is [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
void FieldCodec<Color>::read(Color& v, const json& j, FieldContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') c.fail("expected a colour like \"#ff8800\"");
    // Alpha starts at 1, so the short form, which fills only the first three parts, comes out
    // opaque.
    float parts[4] = {1, 1, 1, 1};
    // Each pass takes two digits after the hash sign: 7 characters give three passes, 9 give four.
    // For "#ff8800" the parts are 255/255 = 1, 136/255 = about 0.533 and 0.
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) c.fail("expected a colour like \"#ff8800\"");
      parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
    return;
  }
  auto n = numbers(j, c, 3, 4, "a colour: a list of 3 or 4 numbers");
  v = {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}
std::string FieldCodec<Color>::text(const Color& v) { return tuple("RGBA", {v.r, v.g, v.b, v.a}); }

// Rotations are written as Euler angles in degrees.
void FieldCodec<Quat>::read(Quat& v, const json& j, FieldContext& c) {
  auto n = numbers(j, c, 3, 3, "Euler angles: a list of 3 numbers");
  v = Quat::euler({n[0], n[1], n[2]});
}
// Several sets of angles can describe one rotation, so the printed angles need not be the ones the
// file gave.
std::string FieldCodec<Quat>::text(const Quat& v) { return FieldCodec<Vec3>::text(v.eulerAngles()); }

// A layer mask is its bits as a number, or a list of layer numbers.
void FieldCodec<LayerMask>::read(LayerMask& v, const json& j, FieldContext& c) {
  if (j.is_number_integer()) {
    auto n = j.get<std::int64_t>();
    // The range spans both signed and unsigned 32-bit values, so a mask may be written as -1,
    // which the cast turns into all 32 bits set.
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::uint32_t>::max())
      c.fail("layer mask out of range");
    v.bits = static_cast<std::uint32_t>(n);
    return;
  }
  if (!j.is_array()) c.fail("expected a layer mask: a number or a list of layers");
  // Cleared first, so the list replaces the mask the field had before; an empty list leaves no
  // layers.
  v.bits = 0;
  for (auto& e : j) {
    if (!e.is_number_integer() || e.get<int>() < 0 || e.get<int>() > 31) c.fail("layers are 0 to 31");
    // Layers 0 and 3 give 1 | 8 = 9, and a repeated layer changes nothing. The unsigned 1 lets
    // layer 31 reach the top bit without signed overflow.
    v.bits |= 1u << e.get<int>();
  }
}
std::string FieldCodec<LayerMask>::text(const LayerMask& v) { return std::to_string(v.bits); }

void FieldCodec<AnimationCurve>::read(AnimationCurve& v, const json& j, FieldContext& c) {
  if (!j.is_array()) c.fail("expected a curve: a list of [time, value] keys");
  // The file's keys replace the curve's earlier keys instead of adding to them. They stay in file
  // order; nothing here sorts them.
  v.keys.clear();
  for (auto& k : j) {
    auto n = numbers(k, c, 2, 2, "a curve key [time, value]");
    v.keys.emplace_back(n[0], n[1]);
  }
}
// Prints the same nested form that read takes, such as [[0, 1], [2, 5]], and [] for a curve
// without keys.
std::string FieldCodec<AnimationCurve>::text(const AnimationCurve& v) {
  std::string out = "[";
  for (std::size_t i = 0; i < v.keys.size(); ++i) {
    out.append(i ? ", [" : "[");
    out.append(formatFloat(v.keys[i].first)).append(", ").append(formatFloat(v.keys[i].second)).append("]");
  }
  return out.append("]");
}

// Expects keys in ascending time. Before the first key and after the last the end values hold, and
// an empty curve gives 0.
float AnimationCurve::evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().first) return keys.front().second;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    auto [t1, v1] = keys[i];
    if (t <= t1) {
      auto [t0, v0] = keys[i - 1];
      // With keys (0, 0) and (2, 10), t = 0.5 lies a quarter of the way along and gives 2.5. Two
      // keys at the same time make a jump: that exact time takes the earlier key's value, and
      // later times start from the second.
      return t1 > t0 ? lerp(v0, v1, (t - t0) / (t1 - t0)) : v1;
    }
  }
  return keys.back().second;
}

void FieldCodec<TemplateRef>::read(TemplateRef& v, const json& j, FieldContext& c) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) c.fail("expected a template reference");
  // The template is looked up at once, unlike object and component references, whose assignment
  // waits until the file's objects exist.
  v.object = c.resolveTemplate(j.get<std::string>());
}
std::string FieldCodec<TemplateRef>::text(const TemplateRef& v) { return v ? v.get()->name : "null"; }
void FieldCodec<TemplateRef>::hash(const TemplateRef& v, Fnv& h) { detail::hashRef(v.get(), true, h); }

// Plain values go in as their bytes; a text with its length; a curve key by key.
#define ENGINE_PLAIN_HASH(Type) \
  void FieldCodec<Type>::hash(const Type& v, Fnv& h) { h.value(v); }
// The value itself is hashed and not its text, whose six digits would make slightly different
// states look equal.
ENGINE_PLAIN_HASH(bool)
ENGINE_PLAIN_HASH(int)
ENGINE_PLAIN_HASH(float)
ENGINE_PLAIN_HASH(double)
ENGINE_PLAIN_HASH(Vec3)
ENGINE_PLAIN_HASH(Vec2)
ENGINE_PLAIN_HASH(Color)
ENGINE_PLAIN_HASH(Quat)
ENGINE_PLAIN_HASH(LayerMask)
#undef ENGINE_PLAIN_HASH
void FieldCodec<std::string>::hash(const std::string& v, Fnv& h) { h.text(v); }
void FieldCodec<AnimationCurve>::hash(const AnimationCurve& v, Fnv& h) {
  // The count goes in first, so that curves of different lengths differ from the start and the
  // keys cannot run into whatever is hashed next.
  h.value(v.keys.size());
  for (const auto& [t, value] : v.keys) {
    h.value(t);
    h.value(value);
  }
}

namespace detail {

void readRefText(const json& j, FieldContext& c, std::string& out) {
  if (j.is_null()) {
    // Empty text is the caller's sign for no reference. Only null produces it, because an empty
    // string in the file fails the check below.
    out.clear();
    return;
  }
  if (!j.is_string()) c.fail(std::string("expected a reference \"#id\", got ").append(j.type_name()));
  out = j.get<std::string>();
  if (out.empty() || out[0] != '#')
    c.fail("expected a reference \"#id\" or \"#id:Type\", got \"" + escapedForError(out) + "\"");
}

void hashRef(const Trackable* target, bool isObject, Fnv& h) {
  if (!target) {
    // All bits set marks no target, which keeps it apart from an object whose creation index is 0.
    h.value(~std::uint64_t{0});
    return;
  }
  // The flag decides the cast and nothing checks it here, so it must match what the target really
  // is.
  if (isObject) {
    h.value(static_cast<const SceneObject*>(target)->creationIndex());
    return;
  }
  const auto* c = static_cast<const Component*>(target);
  const auto& siblings = c->object().components();
  // The place is found by comparing addresses, but only the position is hashed: the third
  // component of an object gives 2.
  std::size_t place = 0;
  while (place < siblings.size() && siblings[place].get() != c) ++place;
  h.value(c->object().creationIndex());
  h.value(place);
}

std::string refText(const Trackable* target, bool isObject) {
  if (!target) return "null";
  if (isObject) return static_cast<const SceneObject*>(target)->name;
  // A component is shown by its object's name alone, so two components of one object print the
  // same text. Neither form is the "#id" that readRefText expects.
  return static_cast<const Component*>(target)->object().name;
}

}  // namespace detail
}  // namespace engine

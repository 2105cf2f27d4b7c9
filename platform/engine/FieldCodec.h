// How each kind of configurable field is read from a scene file and written back as text.
// A module adds a kind by specialising FieldCodec for its value type.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/engine/Fnv.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {

class Component;
class SceneObject;

enum class FieldKind {
  Bool, Int, Float, Double, String, Vec3, Colour, Rotation, LayerMask, Curve, AudioClip,
  ObjectRef, ComponentRef, TemplateRef, Enum, List
};

// Supplied by the scene loader while it reads one field of one object.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Ends the load with an error that names the file, the object path and the field.
  [[noreturn]] virtual void fail(const std::string& message) = 0;
  // "#id" or "#id:Type": assigned once every object of the file exists. componentType is null
  // for a reference to an object. `assign` answers false when the target is not of the field's
  // type; for "#id" alone the loader offers the object's components in order until one fits.
  virtual void resolveRef(const std::string& text, const std::type_info* componentType,
                          std::function<bool(Trackable*)> assign) = 0;
  // A template by "#id" or by name among the scene's and the shared templates.
  virtual SceneObject* resolveTemplate(const std::string& text) = 0;
};

// Originals to copies, for references inside an instantiated template.
using RemapTable = std::unordered_map<const Trackable*, Trackable*>;

template <class V, class Enable = void>
struct FieldCodec;  // specialised per value type

// A name a value holds that the game looks up only when it uses it, by the kind of value it is in:
// a sound of the library (AudioClip), an operation of the object or component `on` (ObjectRef,
// ComponentRef; `on` is empty when the reference is). A codec whose values hold such names says so
// with `names(const V&) -> std::vector<HeldName>`, so checks can find them in any field.
struct HeldName {
  FieldKind kind;
  std::string name;
  const Trackable* on = nullptr;
};

struct LayerMask {
  std::uint32_t bits = 0;
  bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  friend bool operator==(LayerMask, LayerMask) = default;
};

// A curve of (time, value) keys, evaluated with linear steps between keys.
struct AnimationCurve {
  std::vector<std::pair<float, float>> keys;
  float evaluate(float t) const;
};

// A template to copy; empty when none is configured.
struct TemplateRef {
  Ref<SceneObject> object;
  SceneObject* get() const { return object.get(); }
  explicit operator bool() const { return static_cast<bool>(object); }
};

#define ENGINE_SIMPLE_CODEC(Type, Kind)                                   \
  template <>                                                             \
  struct FieldCodec<Type> {                                               \
    static constexpr FieldKind kind = FieldKind::Kind;                    \
    static void read(Type& v, const nlohmann::json& j, FieldContext& c); \
    static std::string text(const Type& v);                               \
    static void hash(const Type& v, Fnv& h);                              \
  };
ENGINE_SIMPLE_CODEC(bool, Bool)
ENGINE_SIMPLE_CODEC(int, Int)
ENGINE_SIMPLE_CODEC(float, Float)
ENGINE_SIMPLE_CODEC(double, Double)
ENGINE_SIMPLE_CODEC(std::string, String)
ENGINE_SIMPLE_CODEC(Vec3, Vec3)
ENGINE_SIMPLE_CODEC(Vec2, Vec3)
ENGINE_SIMPLE_CODEC(Color, Colour)
ENGINE_SIMPLE_CODEC(Quat, Rotation)
ENGINE_SIMPLE_CODEC(LayerMask, LayerMask)
ENGINE_SIMPLE_CODEC(AnimationCurve, Curve)
#undef ENGINE_SIMPLE_CODEC

std::string formatFloat(double v);

// Enums are written as their number.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static void read(E& v, const nlohmann::json& j, FieldContext& c) {
    int n = 0;
    FieldCodec<int>::read(n, j, c);
    v = static_cast<E>(n);
  }
  static std::string text(const E& v) { return std::to_string(static_cast<int>(v)); }
  static void hash(const E& v, Fnv& h) { h.value(static_cast<int>(v)); }
};

namespace detail {
void readRefText(const nlohmann::json& j, FieldContext& c, std::string& out);
std::string refText(const Trackable* target, bool isObject);
// A reference as the state hash takes it: the target object's creation index, and for a component
// its place among the object's components; never an address.
void hashRef(const Trackable* target, bool isObject, Fnv& h);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr bool isObject = std::is_same_v<T, SceneObject>;
  static constexpr FieldKind kind = isObject ? FieldKind::ObjectRef : FieldKind::ComponentRef;
  static void read(Ref<T>& v, const nlohmann::json& j, FieldContext& c) {
    std::string text;
    detail::readRefText(j, c, text);
    if (text.empty()) {
      v = nullptr;
      return;
    }
    c.resolveRef(text, isObject ? nullptr : &typeid(T), [&v](Trackable* t) {
      T* target = dynamic_cast<T*>(t);
      v = Ref<T>(target);
      return target != nullptr;
    });
  }
  static std::string text(const Ref<T>& v) { return detail::refText(v.get(), isObject); }
  static void hash(const Ref<T>& v, Fnv& h) { detail::hashRef(v.get(), isObject, h); }
  static void remap(Ref<T>& v, const RemapTable& table) {
    auto it = table.find(v.get());
    if (it != table.end()) v = Ref<T>(dynamic_cast<T*>(it->second));
  }
  static bool empty(const Ref<T>& v) { return !v; }
  static SceneObject* target(const Ref<T>& v);
};

template <>
struct FieldCodec<TemplateRef> {
  static constexpr FieldKind kind = FieldKind::TemplateRef;
  static void read(TemplateRef& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const TemplateRef& v);
  static void hash(const TemplateRef& v, Fnv& h);
  static bool empty(const TemplateRef& v) { return !v; }
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void read(std::vector<V>& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const std::vector<V>& v) {
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      out += FieldCodec<V>::text(v[i]);
    }
    return out + "]";
  }
  static void remap(std::vector<V>& v, const RemapTable& table) {
    if constexpr (requires(V& e) { FieldCodec<V>::remap(e, table); })
      for (auto& e : v) FieldCodec<V>::remap(e, table);
  }
  // There only when the elements have a hash.
  template <class E = V>
  static auto hash(const std::vector<E>& v, Fnv& h) -> decltype(FieldCodec<E>::hash(v.front(), h)) {
    h.value(v.size());
    for (const V& e : v) FieldCodec<V>::hash(e, h);
  }
  // There only when the elements hold names.
  template <class E = V>
  static auto names(const std::vector<E>& v) -> decltype(FieldCodec<E>::names(v.front())) {
    std::vector<HeldName> out;
    for (const V& e : v)
      for (HeldName& n : FieldCodec<V>::names(e)) out.push_back(std::move(n));
    return out;
  }
};

}  // namespace engine

// Component types by name: their configurable fields, their named operations and messages.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// Turns C++ members and methods into callables that work on a plain Component, so that fields and
// operations can be reached by name at run time. Registry::add() creates a TypeInfo, lets
// T::describe() fill it through a Describe, and only then inserts it. Each callable casts the
// Component back to T without a check, so a TypeInfo must be used only with components of its own
// type. Callables that a type or field kind can't support stay empty and must be tested before a
// call.
template <class T>
SceneObject* FieldCodec<Ref<T>>::target(const Ref<T>& v) {
  if constexpr (isObject)
    return v.get();
  else
    return v ? &v->object() : nullptr;
}

template <class V>
void FieldCodec<std::vector<V>>::read(std::vector<V>& v, const nlohmann::json& j, FieldContext& c) {
  if (!j.is_array()) c.fail("expected a list");
  // Clearing before the resize makes each element start from its default value, so nothing of the
  // old list shows through where an element's JSON leaves something out.
  v.clear();
  v.resize(j.size());  // sized first: deferred references keep pointing at their element
  for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<V>::read(v[i], j[i], c);
}

struct FieldInfo {
  std::string name;
  FieldKind kind;
  bool required = false;
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
  std::function<std::string(const Component&)> text;
  // The value into the state hash; empty when the kind has no hash of its own (its text is taken).
  std::function<void(const Component&, Fnv&)> hash;
  std::function<void(Component&, const RemapTable&)> remap;  // empty when the kind holds no references
  std::function<bool(const Component&)> empty;               // for required references
  // The object a reference field (or element `index` of a list of them) points at.
  std::function<SceneObject*(const Component&, std::size_t index)> target;
  std::function<std::vector<HeldName>(const Component&)> names;  // empty when the kind holds none
};

// The kind follows from the method signature given to Describe::op(). The callables also accept an
// OpArg of another kind and then pass a default: an Int operation sent the float 2.5 gets 0, not
// 2.
enum class ArgKind { None, Int, Float, String, Object };
using OpArg = std::variant<std::monostate, int, float, std::string, Ref<SceneObject>>;

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

// All that is known of one component type. Registry holds it by pointer, so its address stays the
// same as more types are added.
struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // Empty when the type has no default constructor; clone is likewise empty when the type can't be
  // copied.
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;

  const FieldInfo* field(const std::string& n) const;
  const OpInfo* op(const std::string& n) const;
};

template <class T>
class Describe {
 public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  Describe& field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another type");
    using Codec = FieldCodec<M>;
    FieldInfo f;
    f.name = name;
    f.kind = Codec::kind;
    f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
      Codec::read(static_cast<T&>(c).*member, j, ctx);
    };
    f.text = [member](const Component& c) { return Codec::text(static_cast<const T&>(c).*member); };
    if constexpr (requires(const M& m, Fnv& h) { Codec::hash(m, h); })
      f.hash = [member](const Component& c, Fnv& h) { Codec::hash(static_cast<const T&>(c).*member, h); };
    if constexpr (requires(M& m, const RemapTable& t) { Codec::remap(m, t); })
      f.remap = [member](Component& c, const RemapTable& t) { Codec::remap(static_cast<T&>(c).*member, t); };
    if constexpr (requires(const M& m) { Codec::empty(m); })
      f.empty = [member](const Component& c) { return Codec::empty(static_cast<const T&>(c).*member); };
    if constexpr (requires(const M& m) { Codec::target(m); }) {
      f.target = [member](const Component& c, std::size_t) { return Codec::target(static_cast<const T&>(c).*member); };
    } else if constexpr (requires(const M& m) { FieldCodec<typename M::value_type>::target(m[0]); }) {
      f.target = [member](const Component& c, std::size_t i) -> SceneObject* {
        const M& list = static_cast<const T&>(c).*member;
        return i < list.size() ? FieldCodec<typename M::value_type>::target(list[i]) : nullptr;
      };
    }
    if constexpr (requires(const M& m) { Codec::names(m); })
      f.names = [member](const Component& c) { return Codec::names(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // Marks the field described last as one the scene must fill.
  Describe& required() {
    if (!info_.fields.empty()) info_.fields.back().required = true;
    return *this;
  }

  template <class C>
  Describe& op(const std::string& name, void (C::*fn)()) {
    return addOp(name, ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class C>
  Describe& op(const std::string& name, void (C::*fn)(int)) {
    return addOp(name, ArgKind::Int, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
    });
  }
  template <class C>
  Describe& op(const std::string& name, void (C::*fn)(float)) {
    // An int is widened, so 3 arrives as 3.0f; an argument of other kinds arrives as 0.0f.
    return addOp(name, ArgKind::Float, [fn](Component& c, const OpArg& a) {
      float v = std::holds_alternative<float>(a) ? std::get<float>(a)
                : std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : 0.0f;
      (static_cast<T&>(c).*fn)(v);
    });
  }
  template <class C>
  Describe& op(const std::string& name, void (C::*fn)(const std::string&)) {
    return addOp(name, ArgKind::String, [fn](Component& c, const OpArg& a) {
      // The method takes a reference, so the empty fallback needs a lifetime beyond this
      // expression. As both branches are const strings, the sent text isn't copied either.
      static const std::string none;
      (static_cast<T&>(c).*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : none);
    });
  }
  template <class C>
  Describe& op(const std::string& name, void (C::*fn)(SceneObject*)) {
    return addOp(name, ArgKind::Object, [fn](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*fn)(std::holds_alternative<Ref<SceneObject>>(a) ? std::get<Ref<SceneObject>>(a).get() : nullptr);
    });
  }

 private:
  // Names aren't checked for duplicates. TypeInfo::op() returns the first match, so a later
  // operation under the same name is not reached through it.
  Describe& addOp(const std::string& name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
    static_assert(std::is_base_of_v<Component, T>);
    info_.ops.push_back(OpInfo{name, kind, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

// Owns the type descriptions and indexes them by name and by C++ type. The pointers it hands out
// stay valid for as long as the registry lives.
class Registry {
 public:
  // Registers T under `name`; T::describe(Describe<T>&) lists its fields and operations.
  template <class T>
  void add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T>) info->create = [] { return std::make_unique<T>(); };
    if constexpr (std::is_copy_constructible_v<T>)
      info->clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    Describe<T> d(*info);
    // A type without a describe() is still registered, with no fields and no operations.
    if constexpr (requires { T::describe(d); }) T::describe(d);
    insert(std::move(info));
  }

  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* find(std::type_index type) const;
  // typeid gives the object's dynamic type and the match is exact: a class derived from a
  // registered type gives null unless it is registered too.
  const TypeInfo* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }
  std::vector<const TypeInfo*> types() const;

  // Sends a message by operation name: every component of the object with that operation
  // answers. Returns how many answered; none is not an error.
  int send(SceneObject& object, const std::string& op, const OpArg& arg = {}) const;

  // Class-wide values of a module go back to their start values; each new engine's registration
  // runs this, so every engine starts clean.
  void addStaticsReset(const std::function<void()>& reset) { reset(); }

 private:
  void insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine

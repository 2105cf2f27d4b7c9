// Reading operation bindings from scene files and calling them through the registry.
#include "platform/engine/ui/OpBinding.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/content/ContentLimits.h"

namespace engine {

// Turns a binding's JSON into a target, an operation name and an optional argument, and later
// calls that operation by its name. Reading checks the shape first, then leaves the target to the
// context's resolver, whose callback fills either the component or the object. The operation's
// name isn't looked up while reading; runBindings does that on each call, so a wrong name shows up
// only as a log line then. The other codec functions treat the component, object, name and
// argument as one value to print, remap, hash or list.
void FieldCodec<OpBinding>::read(OpBinding& v, const nlohmann::json& j, FieldContext& c) {
  if (!j.is_object()) c.fail("expected a binding { \"target\": \"#id:Type\", \"op\": \"Name\", \"arg\": … }");
  for (auto& [key, value] : j.items())
    if (key != "target" && key != "op" && key != "arg") c.fail("unknown key \"" + key + "\" in a binding");
  if (!j.contains("op") || !j["op"].is_string() || j["op"].get<std::string>().empty())
    c.fail("a binding needs \"op\": the name of an operation");
  // Starts from an empty binding, so no target or argument of an earlier value stays behind when
  // this JSON names another kind or none.
  v = {};
  v.op = j["op"].get<std::string>();

  std::string target;
  detail::readRefText(j.contains("target") ? j["target"] : nlohmann::json(), c, target);
  if (target.empty()) c.fail("a binding needs \"target\": \"#id\" or \"#id:Type\"");
  // A colon picks the kind of target: "#7:Slider" fills the component, "#7" the object. Both
  // callbacks hold `v` by reference, so it must stay in place until they have run; they return
  // false when the target isn't of the expected kind.
  if (target.find(':') != std::string::npos)
    c.resolveRef(target, &typeid(Component), [&v](Trackable* t) {
      v.component = dynamic_cast<Component*>(t);
      return static_cast<bool>(v.component);
    });
  else
    c.resolveRef(target, nullptr, [&v](Trackable* t) {
      v.object = dynamic_cast<SceneObject*>(t);
      return static_cast<bool>(v.object);
    });

  if (!j.contains("arg")) return;
  const auto& a = j["arg"];
  // Must come before is_number, which is also true of integers: 4 is kept as an int, 4.0 as a
  // float.
  if (a.is_number_integer()) {
    // Read as 64 bits so that a value such as 3000000000 reaches the range check whole instead of
    // being cut to an int.
    auto n = a.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
      c.fail("arg: integer out of range");
    v.arg = static_cast<int>(n);
  } else if (a.is_number()) {
    double d = a.get<double>();
    // Written as a negated "at most" so that a NaN, which fails every comparison, is caught too.
    if (!(std::abs(d) <= kMaxMagnitude)) c.fail("arg: the number is out of range (at most 1e9 either way)");
    v.arg = static_cast<float>(d);
  } else if (a.is_string()) {
    v.arg = a.get<std::string>();
  } else {
    c.fail("arg: expected a whole number, a number or a text");
  }
}

static std::string argText(const OpArg& a) {
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&a)) return formatFloat(*f);
  if (auto* s = std::get_if<std::string>(&a)) return "\"" + *s + "\"";
  if (auto* o = std::get_if<Ref<SceneObject>>(&a)) return *o ? (*o)->name : "null";
  return "";
}

// Gives, for example, "Volume:SettingSlider.Store(3)" for a component target, "Panel.Hide()" for
// an object without an argument and "null.Hide()" once the target is gone.
std::string FieldCodec<OpBinding>::text(const OpBinding& v) {
  std::string target = v.component ? v.component->object().name + ":" + v.component->typeName()
                       : v.object  ? v.object->name
                                   : "null";
  return target + "." + v.op + "(" + argText(v.arg) + ")";
}

void FieldCodec<OpBinding>::remap(OpBinding& v, const RemapTable& table) {
  FieldCodec<Ref<Component>>::remap(v.component, table);
  FieldCodec<Ref<SceneObject>>::remap(v.object, table);
}

void FieldCodec<OpBinding>::hash(const OpBinding& v, Fnv& h) {
  FieldCodec<Ref<Component>>::hash(v.component, h);
  FieldCodec<Ref<SceneObject>>::hash(v.object, h);
  h.text(v.op);
  // The kind of argument goes in before its value, so an int and a float of like value feed the
  // hash differently, and an empty argument still counts.
  h.value(v.arg.index());
  if (auto* i = std::get_if<int>(&v.arg)) h.value(*i);
  if (auto* f = std::get_if<float>(&v.arg)) h.value(*f);
  if (auto* s = std::get_if<std::string>(&v.arg)) h.text(*s);
  if (auto* o = std::get_if<Ref<SceneObject>>(&v.arg)) FieldCodec<Ref<SceneObject>>::hash(*o, h);
}

std::vector<HeldName> FieldCodec<OpBinding>::names(const OpBinding& v) {
  if (Component* c = v.component.get()) return {{FieldKind::ComponentRef, v.op, c}};
  return {{FieldKind::ObjectRef, v.op, v.object.get()}};
}

void runBindings(const std::vector<OpBinding>& bindings, const Component& source, const OpArg& value) {
  Engine& engine = source.engine();
  // A binding may destroy or reconfigure the source; the list is walked as it stood.
  std::vector<OpBinding> list = bindings;
  for (const OpBinding& b : list) {
    // An argument in the binding wins over the caller's: with "arg": 4 the operation gets 4
    // whatever the slider's value is.
    const OpArg& arg = std::holds_alternative<std::monostate>(b.arg) ? value : b.arg;
    // Looked up as each binding's turn comes, so a target destroyed by an earlier binding is found
    // empty here and logged below.
    if (Component* target = b.component.get()) {
      const TypeInfo* info = engine.registry().typeOf(*target);
      if (const OpInfo* op = info ? info->op(b.op) : nullptr)
        op->call(*target, arg);
      else
        engine.log().info("'" + source.object().name + "': '" + target->typeName() + "' on '" +
                          target->object().name + "' has no operation '" + b.op + "'");
    } else if (SceneObject* object = b.object.get()) {
      // The count of components that answered; the message is logged as unheard only when it is 0.
      if (engine.registry().send(*object, b.op, arg) == 0)
        engine.log().info("'" + source.object().name + "': nothing on '" + object->name + "' answers '" +
                          b.op + "'");
    } else {
      engine.log().info("'" + source.object().name + "': the target of '" + b.op + "' is gone");
    }
  }
}

}  // namespace engine

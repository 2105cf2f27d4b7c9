// An operation bound by name in a scene file, as buttons, sliders and input fields call them:
// { "target": "#id:Type" | "#id", "op": "Name", "arg": 4 | 1.5 | "text" }.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace engine {

struct OpBinding {
  Ref<Component> component;  // "#id:Type": that component's operation
  Ref<SceneObject> object;   // "#id": a message that every component of the object with the operation answers
  std::string op;
  OpArg arg;  // empty when the binding names none
};

template <>
struct FieldCodec<OpBinding> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static void read(OpBinding& v, const nlohmann::json& j, FieldContext& c);
  static std::string text(const OpBinding& v);
  static void remap(OpBinding& v, const RemapTable& table);
  static void hash(const OpBinding& v, Fnv& h);
  // The operation, with the component or object it is called on.
  static std::vector<HeldName> names(const OpBinding& v);
};

// Runs the bindings in order. A binding that names no argument gets `value` (a slider's value, a
// field's text). A target that is gone or lacks the operation is logged and passed over.
void runBindings(const std::vector<OpBinding>& bindings, const Component& source, const OpArg& value = {});

}  // namespace engine

// A field path of a script, TYPE.FIELD, that may hop through references
// (TYPE.FIELD.TYPE2.FIELD2) and index a list of them (FIELD[i]).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Registry.h"

namespace script {

class FieldPath {
 public:
  struct Hop {
    const engine::TypeInfo* type;
    const engine::FieldInfo* field;
    std::optional<std::size_t> index;
  };

  // Checks every type and field against the registry; every hop but the last must be a reference.
  // Throws ScriptError.
  static FieldPath parse(const std::string& text, const engine::Registry& registry);

  const std::string& text() const { return text_; }
  const engine::TypeInfo& firstType() const { return *hops_.front().type; }
  const Hop& last() const { return hops_.back(); }
  // The component holding the last field, reached from `start`; throws CheckFailed on the way.
  engine::Component& follow(engine::SceneObject& start, const engine::Registry& registry) const;
  // The object the last field refers to (element `index` of a list); null when empty.
  engine::SceneObject* target(const engine::Component& holder) const;
  // The last field's value as text; for an element of a list of references, its target's name.
  std::string valueText(const engine::Component& holder) const;
  // Throws ScriptError unless the last field refers to objects.
  void requireReference() const;

 private:
  std::string text_;
  std::vector<Hop> hops_;
};

// The component of exactly that registered type on the object, or null.
engine::Component* componentOf(const engine::SceneObject& object, const engine::TypeInfo& type,
                               const engine::Registry& registry);

}  // namespace script

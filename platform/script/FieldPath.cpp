// Parsing field paths against the registry and following their references.
#include "platform/script/FieldPath.h"

#include "platform/engine/Registry.h"
#include "platform/script/Args.h"
#include "platform/script/ScriptRunner.h"

namespace script {

using engine::FieldKind;

namespace {

// Starts from one empty part, so there is always one part more than there are dots: "A.b" gives
// two, and an empty text gives a single empty part.
std::vector<std::string> splitDots(const std::string& text) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '.')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::string hopName(const FieldPath::Hop& h) { return h.type->name + "." + h.field->name; }

}  // namespace

// Compares the addresses of registry entries, so a component registered under another type does
// not match. The first match in the object's component order is returned.
engine::Component* componentOf(const engine::SceneObject& object, const engine::TypeInfo& type,
                               const engine::Registry& registry) {
  for (auto& c : object.components())
    if (registry.typeOf(*c) == &type) return c.get();
  return nullptr;
}

FieldPath FieldPath::parse(const std::string& text, const engine::Registry& registry) {
  auto parts = splitDots(text);
  // Types and fields alternate, so the number of parts must be even. An empty text gives one part
  // and fails here, which leaves a parsed path with at least one hop for firstType() and last().
  if (parts.size() % 2 != 0) throw ScriptError("expected TYPE.FIELD, got \"" + text + "\"");
  FieldPath path;
  path.text_ = text;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    const std::string& typeName = parts[i];
    std::string fieldName = parts[i + 1];
    std::optional<std::size_t> index;
    if (auto open = fieldName.find('['); open != std::string::npos) {
      int n = 0;
      // For "items[2]" the bracket is at 5 and the size is 8, so the text between the brackets is
      // 8 - 5 - 2 = 1 character, "2".
      if (fieldName.back() != ']' || !readWhole(fieldName.substr(open + 1, fieldName.size() - open - 2), n) ||
          n < 0)
        throw ScriptError("expected FIELD[index], got \"" + fieldName + "\"");
      index = static_cast<std::size_t>(n);
      fieldName.resize(open);
    }
    const engine::TypeInfo* type = registry.find(typeName);
    if (!type) throw ScriptError("no component type named \"" + typeName + "\"");
    const engine::FieldInfo* field = type->field(fieldName);
    if (!field) throw ScriptError(typeName + " has no field \"" + fieldName + "\"");
    if (index && (field->kind != FieldKind::List || !field->target))
      throw ScriptError(typeName + "." + fieldName + " is not a list of references; it takes no index");
    // The hop holds plain pointers to the registry's entries, so these must stay in place for as
    // long as the path is used.
    path.hops_.push_back({type, field, index});
    if (i + 2 < parts.size() && !field->target)
      throw ScriptError(typeName + "." + fieldName + " is not a reference; the path cannot go on from it");
  }
  return path;
}

void FieldPath::requireReference() const {
  if (!last().field->target) throw ScriptError(hopName(last()) + " is not a reference to an object");
}

engine::Component& FieldPath::follow(engine::SceneObject& start, const engine::Registry& registry) const {
  engine::SceneObject* at = &start;
  // No end condition is needed: the last hop returns, and parse never yields a path without hops.
  // The walk starts afresh on each call, so it sees the references as they are when the line
  // plays.
  for (std::size_t i = 0;; ++i) {
    const Hop& h = hops_[i];
    engine::Component* c = componentOf(*at, *h.type, registry);
    if (!c) throw CheckFailed("expected a " + h.type->name + " on \"" + at->name + "\", got none");
    if (i + 1 == hops_.size()) return *c;
    // A reference without an index asks for element 0.
    at = h.field->target(*c, h.index.value_or(0));
    if (!at)
      throw CheckFailed("expected " + hopName(h) + " of \"" + c->object().name +
                        "\" to refer to an object, got " + h.field->text(*c));
  }
}

engine::SceneObject* FieldPath::target(const engine::Component& holder) const {
  return last().field->target(holder, last().index.value_or(0));
}

std::string FieldPath::valueText(const engine::Component& holder) const {
  if (!last().index) return last().field->text(holder);
  engine::SceneObject* o = target(holder);
  return o ? o->name : "null";
}

}  // namespace script

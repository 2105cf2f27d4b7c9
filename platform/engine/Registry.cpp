// The registry's look-ups and messages by operation name.
#include "platform/engine/Registry.h"

namespace engine {

// Keeps the descriptions of component types and delivers messages through them. insert() gives
// types_ the ownership and both maps plain pointers to the same TypeInfo. send() goes from a
// component's dynamic type to its TypeInfo, then to the first operation with the wanted name.
const FieldInfo* TypeInfo::field(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
  // A second type under the same name takes over this entry, while types_ keeps both.
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  types_.push_back(std::move(info));
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::types() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

int Registry::send(SceneObject& object, const std::string& op, const OpArg& arg) const {
  // An operation may add or remove components, so the receivers are fixed before the first call,
  // and a Ref that has become null is skipped.
  std::vector<Ref<Component>> receivers;
  for (auto& c : object.components()) receivers.emplace_back(c.get());
  int answered = 0;
  for (auto& r : receivers) {
    if (!r) continue;
    const TypeInfo* info = typeOf(*r);
    if (const OpInfo* o = info ? info->op(op) : nullptr) {
      o->call(*r, arg);
      ++answered;
    }
  }
  return answered;
}

}  // namespace engine

// Reading component fields from data files.
#include "platform/engine/content/DataFields.h"

#include <stdexcept>

#include "platform/engine/Registry.h"

namespace engine {

namespace {

// Turns whatever a field reader reports into a std::runtime_error that starts with the place given
// at construction. References and templates end in the same throw as a bad value, so a reader that
// asks for either never gets an answer back.
class DataFieldContext : public FieldContext {
 public:
  explicit DataFieldContext(std::string where) : where_(std::move(where)) {}
  [[noreturn]] void fail(const std::string& message) override { raise(message); }
  void resolveRef(const std::string&, const std::type_info*, std::function<bool(Trackable*)>) override {
    raise("references have no meaning here");
  }
  SceneObject* resolveTemplate(const std::string&) override { raise("templates have no meaning here"); }

 private:
  [[noreturn]] void raise(const std::string& message) const { throw std::runtime_error(where_ + ": " + message); }
  std::string where_;
};

}  // namespace

void readDataFields(Component& into, const TypeInfo& type, const nlohmann::json& fields, const std::string& where) {
  if (!fields.is_object()) throw std::runtime_error(where + ": not an object");
  for (const auto& [key, value] : fields.items()) {
    std::string at = where + "." + key;
    const FieldInfo* field = type.field(key);
    // Keys are applied as they come, so a throw here leaves the fields of earlier keys already
    // read into `into`.
    if (!field) throw std::runtime_error(at + ": unknown field");
    // The context holds a single place, so each key gets its own: key "speed" under `where` "guns"
    // fails as "guns.speed: ...".
    DataFieldContext context(at);
    field->read(into, value, context);
  }
}

}  // namespace engine

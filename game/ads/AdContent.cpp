// Reading content/ads.json. The service's section names the AdManager's own scene fields and is
// read by the same field readers a scene file goes through.
#include "game/ads/AdContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/ads/AdManager.h"

namespace game {

namespace {

using nlohmann::json;

// Field readers outside a scene: a fault is an error naming the entry; nothing can be referenced.
class ContentFieldContext : public engine::FieldContext {
 public:
  explicit ContentFieldContext(std::string where) : where_(std::move(where)) {}
  [[noreturn]] void fail(const std::string& message) override { raise(message); }
  void resolveRef(const std::string&, const std::type_info*,
                  std::function<bool(engine::Trackable*)>) override {
    raise("references have no meaning here");
  }
  engine::SceneObject* resolveTemplate(const std::string&) override {
    raise("templates have no meaning here");
  }

 private:
  [[noreturn]] void raise(const std::string& message) const {
    throw std::runtime_error(where_ + ": " + message);
  }
  std::string where_;
};

AdSettings readSettings(const json& section) {
  if (!section.is_object()) throw std::runtime_error("'AdManager' is not an object");
  engine::TypeInfo fields;
  engine::Describe<AdManager> describe(fields);
  AdManager::describe(describe);
  AdManager scratch;
  static_cast<AdSettings&>(scratch) = AdSettings{};
  for (const auto& [key, value] : section.items()) {
    std::string where = "AdManager." + key;
    const engine::FieldInfo* field = fields.field(key);
    if (!field) throw std::runtime_error(where + ": unknown field");
    ContentFieldContext context(where);
    field->read(scratch, value, context);
  }
  return static_cast<AdSettings&>(scratch);
}

}  // namespace

AdContent loadAdContent(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file.string() + ": cannot be read");
  try {
    json doc = json::parse(in);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    AdContent content;
    for (const auto& [key, value] : doc.items()) {
      if (key == "AdManager")
        content.settings = readSettings(value);
      else if (key == "networks")
        content.behaviour = adsdk::AdBehaviour::fromJson(value);
      else
        throw std::runtime_error("'" + key + "': unknown section");
    }
    return content;
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

adsdk::AdNetworks& addAdServices(engine::Engine& engine, const std::filesystem::path& contentDir) {
  AdContent content = loadAdContent(contentDir / "ads.json");
  AdManager::useDefaults(std::move(content.settings));
  return adsdk::addAdNetworks(engine, std::move(content.behaviour));
}

}  // namespace game

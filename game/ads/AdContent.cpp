// Reading content/ads.json. The service's section names the AdManager's own scene fields and is
// read by the same field readers a scene file goes through.
#include "game/ads/AdContent.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/ads/AdManager.h"
#include "platform/engine/content/DataFields.h"
#include "platform/engine/content/JsonFile.h"

namespace game {

namespace {

using nlohmann::json;

// Turns ads.json into the ad manager's default settings and the ad networks' behaviour.
// loadAdContent sends each top-level section to its reader and adds the file name to errors raised
// there, while addAdServices hands the two results on.
AdSettings readSettings(const json& section) {
  if (!section.is_object()) throw std::runtime_error("'AdManager' is not an object");
  engine::TypeInfo fields;
  engine::Describe<AdManager> describe(fields);
  AdManager::describe(describe);
  AdManager scratch;
  // The constructor has just copied the current defaults; starting again from plain settings keeps
  // values of an earlier load out of entries the section leaves out.
  static_cast<AdSettings&>(scratch) = AdSettings{};
  engine::readDataFields(scratch, fields, section, "AdManager");
  return static_cast<AdSettings&>(scratch);
}

}  // namespace

AdContent loadAdContent(const std::filesystem::path& file) {
  json doc = engine::readContentJson(file, file.string());
  try {
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    AdContent content;
    for (const auto& [key, value] : doc.items()) {
      if (key == "AdManager")
        content.settings = readSettings(value);
      else if (key == "networks")
        content.behaviour = adsdk::AdBehaviour::fromJson(value);
      else
        throw std::runtime_error(engine::quote(key) + ": unknown section");
    }
    return content;
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

adsdk::AdNetworks& addAdServices(engine::Engine& engine, const std::filesystem::path& contentDir) {
  // Loading comes first, so a file that throws leaves both the defaults and the engine's services
  // as they were.
  AdContent content = loadAdContent(contentDir / "ads.json");
  AdManager::useDefaults(std::move(content.settings));
  return adsdk::addAdNetworks(engine, std::move(content.behaviour));
}

}  // namespace game

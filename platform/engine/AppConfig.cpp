// Reading app.json and finding the content directory.
#include "platform/engine/AppConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/content/JsonFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Links keep the file's order, so the json type that keeps it is used.
using Json = nlohmann::ordered_json;

// A missing field gives the fallback only when it is not required. A field that is present must
// hold a string, so an optional one set to null or a number still throws.
std::string text(const Json& doc, const char* field, const std::string& fallback, bool required) {
  auto it = doc.find(field);
  if (it == doc.end()) {
    if (required) throw std::runtime_error(std::string("'") + field + "' is missing");
    return fallback;
  }
  if (!it->is_string()) throw std::runtime_error(std::string("'") + field + "' is not text");
  return it->get<std::string>();
}

}  // namespace

AppInfo loadAppInfo(const fs::path& file) {
  // The content reader checks the nesting and the size; the library's reader then keeps the order.
  std::string raw = readContentFile(file, file.string());
  // The parsed result is dropped, since the call is made for its checks. It stands outside the
  // try, so what it throws does not get the path put in front by the catch below.
  parseContentJson(raw, file.string());
  try {
    Json doc = Json::parse(raw);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    AppInfo info;
    info.identifier = text(doc, "identifier", info.identifier, true);
    info.productName = text(doc, "productName", info.productName, true);
    if (!isAppIdentifier(info.identifier))
      throw std::runtime_error("'identifier' must be a reverse-domain name (letters, digits, '-' and '_' "
                               "between dots), got " + engine::quote(info.identifier));
    info.storeScheme = text(doc, "storeScheme", info.storeScheme, false);
    // The check also covers the default that stays when the field is absent.
    if (!isStoreScheme(info.storeScheme))
      throw std::runtime_error("'storeScheme' must be a store's scheme (market or itms-apps), got " +
                               engine::quote(info.storeScheme));
    if (auto links = doc.find("links"); links != doc.end()) {
      if (!links->is_object()) throw std::runtime_error("'links' is not an object");
      for (const auto& [name, url] : links->items()) {
        if (!url.is_string()) throw std::runtime_error("link '" + name + "' is not text");
        info.links.emplace_back(name, url.get<std::string>());
      }
    }
    return info;
  } catch (const std::exception& e) {
    // Errors from the library's parser and from the checks above leave here as one type with the
    // path in front, such as "app.json: 'identifier' is missing".
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

fs::path defaultContentDir() {
  // When the link can't be read the path comes back empty and `beside` would be a relative
  // "content". Testing `ec` first keeps that from being looked up in the working directory.
  std::error_code ec;
  fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "content";
  if (!ec && fs::is_directory(beside, ec)) return beside;
  return fs::path(GAME_SOURCE_DIR) / "content";
}

}  // namespace engine

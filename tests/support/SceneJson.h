// Pieces of scene files for tests that change a copy of the shipped content.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace harness {

// A solid box without a body: the kind of object a level designer puts in the way.
inline nlohmann::json wallObject(const std::string& name, const nlohmann::json& at,
                                 const nlohmann::json& size) {
  return {{"name", name},
          {"position", at},
          {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", size}}}}}}};
}

}  // namespace harness

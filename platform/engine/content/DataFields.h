// Fields of a component read from a data file rather than a scene (the ad service's defaults, the
// gun table): the same field readers a scene goes through, with nothing to reference.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Registry.h"

namespace engine {

// Reads every key of `fields` (an object) into `into` by the field of that name of `type`. Throws
// std::runtime_error "`where`.key: message" for an unknown field, a value of the wrong kind or a
// reference or template, which have no meaning outside a scene.
void readDataFields(Component& into, const TypeInfo& type, const nlohmann::json& fields, const std::string& where);

}  // namespace engine

// Formats content errors as one line: file, object path, component, field, message.
#include "platform/engine/content/ContentError.h"

namespace engine {

static std::string describe(const ContentPlace& p, const std::string& message) {
  std::string out = p.file;
  std::string sep = ": ";
  if (!p.object.empty()) {
    out += sep + "object '" + p.object + "'";
    sep = ", ";
  }
  if (!p.component.empty()) {
    out += sep + "component '" + p.component + "'";
    sep = ", ";
  }
  if (!p.field.empty()) out += sep + "field '" + p.field + "'";
  return out + ": " + message;
}

ContentError::ContentError(const ContentPlace& place, const std::string& message)
    : std::runtime_error(describe(place, message)) {}

ContentError::ContentError(const std::string& file, std::size_t line, std::size_t column,
                           const std::string& message)
    : std::runtime_error(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + message) {}

}  // namespace engine

// Formats content errors as one line: file, object path, component, field, message.
#include "platform/engine/content/ContentError.h"

#include "platform/engine/content/ContentLimits.h"

namespace engine {

// The parts of the place come from the content: they are quoted like any value from it, so no key
// or name can break the line or forge another.
static std::string describe(const ContentPlace& p, const std::string& message) {
  std::string out = escapedForError(p.file);
  std::string sep = ": ";
  if (!p.object.empty()) {
    out += sep + "object " + quote(p.object);
    sep = ", ";
  }
  if (!p.component.empty()) {
    out += sep + "component " + quote(p.component);
    sep = ", ";
  }
  if (!p.field.empty()) out += sep + "field " + quote(p.field);
  return out + ": " + message;
}

ContentError::ContentError(const ContentPlace& place, const std::string& message)
    : std::runtime_error(describe(place, message)) {}

ContentError::ContentError(const std::string& file, std::size_t line, std::size_t column,
                           const std::string& message)
    : std::runtime_error(escapedForError(file) + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": " + message) {}

}  // namespace engine

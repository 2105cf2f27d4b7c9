// Reading enum fields by name.
#include "platform/engine/render/NamedEnumCodec.h"

namespace engine {

// Walks the name list in order and returns with `index` at the first match; a value that is no
// string, or an unknown name, falls through to the one error.
void readEnumIndex(const nlohmann::json& j, std::span<const std::string_view> names, FieldContext& c,
                   std::size_t& index) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    for (index = 0; index < names.size(); ++index)
      if (names[index] == s) return;
  }
  std::string choices;
  for (std::size_t i = 0; i < names.size(); ++i)
    choices.append(i ? ", \"" : "\"").append(names[i]).append("\"");
  c.fail("expected one of " + choices);
}

}  // namespace engine

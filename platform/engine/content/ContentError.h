// The error of a content file that can't be loaded: which file, object, component and field, and why.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Where in the content a value was written. Empty parts are left out of the message.
struct ContentPlace {
  std::string file;
  std::string object;     // the object's path from its root, "Canvas/Play"
  std::string component;  // the component's type name
  std::string field;      // a component field, or a key of the object
};

class ContentError : public std::runtime_error {
 public:
  ContentError(const ContentPlace& place, const std::string& message);
  // Malformed JSON: the place is a line and column of the file.
  ContentError(const std::string& file, std::size_t line, std::size_t column, const std::string& message);
};

}  // namespace engine

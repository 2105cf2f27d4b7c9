// A JSON reader that refuses deep nesting while it reads, so a hostile file never builds a deep tree.
#include "platform/engine/content/JsonFile.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/content/ContentError.h"

namespace engine {

using nlohmann::json;

namespace {

// Builds the document like the library's own reader does, and stops at the depth limit.
class DepthLimitedBuilder {
 public:
  explicit DepthLimitedBuilder(json& root) : root_(root) {}

  bool null() { return put(nullptr); }
  bool boolean(bool v) { return put(v); }
  bool number_integer(json::number_integer_t v) { return put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return put(v); }
  bool string(json::string_t& v) { return put(std::move(v)); }
  bool binary(json::binary_t& v) { return put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return open(json::value_t::object); }
  bool key(json::string_t& k) {
    slot_ = &(*stack_.back())[k];
    return true;
  }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(json::value_t::array); }
  bool end_array() { return close(); }
  bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
    errorAt_ = position;
    error_ = ex.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  const std::string& error() const { return error_; }
  std::size_t errorAt() const { return errorAt_; }

 private:
  template <class V>
  json* place(V&& v) {
    if (stack_.empty()) {
      root_ = json(std::forward<V>(v));
      return &root_;
    }
    json& top = *stack_.back();
    if (top.is_array()) {
      top.emplace_back(std::forward<V>(v));
      return &top.back();
    }
    *slot_ = json(std::forward<V>(v));
    return slot_;
  }
  template <class V>
  bool put(V&& v) {
    place(std::forward<V>(v));
    return true;
  }
  bool open(json::value_t kind) {
    if (stack_.size() >= kMaxJsonDepth) {
      tooDeep_ = true;
      return false;
    }
    stack_.push_back(place(kind));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  std::vector<json*> stack_;
  json* slot_ = nullptr;
  bool tooDeep_ = false;
  std::string error_;
  std::size_t errorAt_ = 0;
};

// The library's message without its own prefix ("[json.exception.parse_error.101] parse error at line
// 1, column 2: "), which the error's place replaces.
std::string reason(const std::string& what) {
  auto column = what.find("column ");
  auto colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

json parseContentJson(const std::string& text, const std::string& display) {
  json doc;
  DepthLimitedBuilder builder(doc);
  if (json::sax_parse(text, &builder)) return doc;
  if (builder.tooDeep())
    throw ContentError(ContentPlace{display, {}, {}, {}},
                       "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  std::size_t end = std::min(builder.errorAt(), text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i + 1 < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  throw ContentError(display, line, end - lineStart, reason(builder.error()));
}

json readContentJson(const std::filesystem::path& path, const std::string& display) {
  ContentPlace place{display, {}, {}, {}};
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) throw ContentError(place, "cannot be read");
  if (size > kMaxContentFileBytes)
    throw ContentError(place, "larger than " + std::to_string(kMaxContentFileBytes >> 20) + " MiB");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(place, "cannot be read");
  std::string text;
  text.resize(static_cast<std::size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size) || in.peek() != std::char_traits<char>::eof())
    throw ContentError(place, "changed while it was read");
  return parseContentJson(text, display);
}

}  // namespace engine

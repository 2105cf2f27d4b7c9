// One streaming pass over a binary glTF's JSON chunk, before the glTF reader builds anything: the
// budgets, the buffers and their views, and the parser's memory are checked here, so a hostile file is
// refused at the cost of reading it once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Past these a model is refused (with the content limits every file is held to).
constexpr std::size_t kMaxModelNodes = 1u << 14;
constexpr std::size_t kMaxModelMeshes = 1u << 12;
constexpr std::size_t kMaxModelAccessors = 1u << 14;  // buffer views too
// The glTF reader builds a whole document of the JSON and its own structures from it beside the file's
// bytes, a copy of the JSON and one of the binary chunk: what the scan reckons those will take may be
// at most this many times the file's size, plus kModelParseAllowance, so a file costs at most about 4
// times its size.
constexpr std::size_t kModelParseFactor = 2;
constexpr std::size_t kModelParseAllowance = 4u << 20;

// `json` is the JSON chunk, `binBytes` the length of the binary chunk (0 without one), `fileBytes` the
// whole file's. Throws ContentError naming `display`: past a budget or the nesting limit, a URI of any
// kind, more than one buffer or one without bytes, a buffer longer than the binary chunk, a buffer view
// past its buffer, or JSON the reader would refuse.
void scanModelJson(std::string_view json, std::size_t binBytes, std::size_t fileBytes, const std::string& display);

}  // namespace engine

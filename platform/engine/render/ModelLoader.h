// Loading a model from a binary glTF file whose buffers and images are all inside it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/render/Model.h"

namespace engine {

// Past these a file is refused rather than built (with the content limits every file is held to).
constexpr std::size_t kMaxModelVertices = 1u << 20;
constexpr std::size_t kMaxModelIndices = 3u << 20;
constexpr std::size_t kMaxModelDepth = 64;  // levels of nodes, root included

// Pictures already decoded and mip-mapped, by their encoded bytes: models that embed the same picture
// (the guns share their metal and wood) decode it once.
class DecodedImages {
 public:
  const Texture* find(std::string_view encoded) const;
  void add(std::string_view encoded, const Texture& texture);

 private:
  std::map<std::string, Texture, std::less<>> byEncoded_;
};

// `display` names the file in errors; `images`, when given, is consulted and filled. Throws ContentError for
// a file that is not a binary glTF 2.0, names an outside file or a data URI, holds a PNG too large or
// damaged, or indexes past its data.
std::shared_ptr<const Model> loadModel(const std::filesystem::path& file, const std::string& display,
                                       DecodedImages* images = nullptr);
std::shared_ptr<const Model> parseModel(const std::string& bytes, const std::string& display,
                                        DecodedImages* images = nullptr);

}  // namespace engine

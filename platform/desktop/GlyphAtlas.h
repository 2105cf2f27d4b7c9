// Text for the UI: glyphs rasterised once per character and size by SDL2_ttf into one texture, laid
// out in lines and drawn as quads of the UI batch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/TextLayout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace desktop {

struct TextStyle {
  int fontSize = 14;
  engine::TextAlign alignment = engine::TextAlign::Center;
  engine::Color color{0, 0, 0, 1};
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;  // texture width and height

  // Throws std::runtime_error when the text font cannot be opened; without the icon font, icons
  // show as '?'.
  explicit GlyphAtlas(const std::filesystem::path& fontFile,
                      const std::filesystem::path& iconFontFile = kIconFontFile);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  GLuint texture() const { return texture_; }
  // Where the atlas is solid: untextured quads in the same batch as text use it.
  UvRect solid() const;

  // Lays out UTF-8 `text` in `frame` (wrapping at spaces where a line is wider than the rect) and adds
  // its glyphs to `batch`, which must sample texture(). A full atlas is flushed and started again.
  void draw(std::string_view text, const engine::UiFrame& frame, const TextStyle& style, QuadBatch& batch);

 private:
  struct Glyph {
    UvRect uv;
    int width = 0, height = 0, advance = 0;
  };
  const Glyph& glyph(int size, char32_t ch, QuadBatch& batch);
  void clear();

  Fonts fonts_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  GLuint texture_ = 0;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packing
  std::vector<unsigned char> scratch_;
};

}  // namespace desktop

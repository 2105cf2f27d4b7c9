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
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Icons come from this font: code points of the private use area (U+E000 to U+F8FF) that the text
// font lacks are drawn from it, so a label writes an icon as that character.
inline constexpr const char* kIconFontFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

struct TextStyle {
  int fontSize = 14;
  engine::TextAlign alignment = engine::TextAlign::Center;
  engine::Color color{0, 0, 0, 1};
};

class GlyphAtlas {
 public:
  static constexpr int kSize = 1024;  // texture width and height
  static constexpr int kMinFont = 4, kMaxFont = 200;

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
  struct Font {
    int size;
    bool icons;
    TTF_Font* font;
  };
  TTF_Font* font(int size, bool icons = false);
  const Glyph& glyph(int size, char32_t ch, QuadBatch& batch);
  void clear();
  // Width of the text from `begin` until a line break, wrapped to `maxWidth`; returns the end.
  std::size_t lineEnd(std::string_view text, std::size_t begin, int size, float maxWidth, float& width,
                      QuadBatch& batch);

  std::filesystem::path file_, iconFile_;
  std::vector<Font> fonts_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  GLuint texture_ = 0;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;  // shelf packing
  std::vector<unsigned char> scratch_;
};

// The next code point of UTF-8 text at `i`, moving `i` past it; U+FFFD for a broken sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

}  // namespace desktop

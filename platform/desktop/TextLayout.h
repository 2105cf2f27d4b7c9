// How a label falls in its rect: the fonts it is set in, where its lines wrap and where each line
// starts. The glyph atlas draws by it, and the UI's layout is measured by it without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace desktop {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Icons come from this font: code points of the private use area (U+E000 to U+F8FF) that the text
// font lacks are drawn from it, so a label writes an icon as that character.
inline constexpr const char* kIconFontFile =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

inline constexpr int kMinFont = 4, kMaxFont = 200;

// The next code point of UTF-8 text at `i`, moving `i` past it; U+FFFD for a broken sequence.
char32_t nextCodePoint(std::string_view text, std::size_t& i);

// The text font and the icon font, opened at each size asked for.
class Fonts {
 public:
  // Throws std::runtime_error when the text font cannot be opened; without the icon font, icons
  // show as '?'.
  Fonts(const std::filesystem::path& fontFile, const std::filesystem::path& iconFontFile);
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts();

  // Null when the text font cannot be opened at that size.
  TTF_Font* text(int size) { return open(size, false); }
  // The font and the character that draw `ch`: the text font, the icon font for an icon the text
  // font lacks, else '?' in the text font.
  std::pair<TTF_Font*, char32_t> pick(int size, char32_t ch);

 private:
  struct Font {
    int size;
    bool icons;
    TTF_Font* font;
  };
  TTF_Font* open(int size, bool icons);
  std::filesystem::path file_, iconFile_;
  std::vector<Font> fonts_;
};

// Where the line starting at `begin` ends: at a newline, at the last space before a character that
// would pass `maxWidth`, or at the end; `width` is its width without that break. `advance(ch)` is
// a character's advance at the label's size.
template <class Advance>
std::size_t lineEnd(std::string_view text, std::size_t begin, float maxWidth, Advance&& advance, float& width) {
  width = 0;
  float widthAtSpace = 0;
  std::size_t lastSpace = std::string_view::npos;
  std::size_t i = begin;
  while (i < text.size()) {
    std::size_t at = i;
    char32_t ch = nextCodePoint(text, i);
    if (ch == '\n') return at;
    float step = advance(ch);
    if (ch == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    } else if (width + step > maxWidth && lastSpace != std::string_view::npos) {
      width = widthAtSpace;
      return lastSpace;
    }
    width += step;
  }
  return text.size();
}

// The number of lines `text` takes in a rect `maxWidth` wide; each line but the last ends at a
// break (a newline, or the space it wrapped at) that is dropped.
template <class Advance>
int lineCount(std::string_view text, float maxWidth, Advance&& advance) {
  int lines = 1;
  float width = 0;
  for (std::size_t b = 0, end; (end = lineEnd(text, b, maxWidth, advance, width)) < text.size(); b = end + 1)
    ++lines;
  return lines;
}

// The top left of a line `width` wide, the `line`th of `lines`, aligned in `r` (y up), rounded to
// whole pixels as it is drawn.
engine::Vec2 lineStart(const engine::ScreenRect& r, engine::TextAlign alignment, int lines, int line, float width,
                       float lineSkip);

// Measures labels as the UI draws them, without a window.
class TextMeasure {
 public:
  explicit TextMeasure(const std::filesystem::path& fontFile = kDefaultFontFile,
                       const std::filesystem::path& iconFontFile = kIconFontFile);

  // The box the ink of `text` covers when it is drawn in `rect` (the label's layout rect), in the
  // same space; none for text that draws nothing.
  std::optional<engine::ScreenRect> ink(std::string_view text, const engine::ScreenRect& rect, int fontSize,
                                        engine::TextAlign alignment);

 private:
  struct Metrics {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  };
  const Metrics& metrics(int size, char32_t ch);
  Fonts fonts_;
  std::unordered_map<std::uint64_t, Metrics> metrics_;
};

}  // namespace desktop

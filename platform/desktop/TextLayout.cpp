// Fonts, line starts and the measure of a label's ink.
#include "platform/desktop/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace desktop {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return kReplacement;
  }
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp > 0x10FFFF ? kReplacement : cp;
}

Fonts::Fonts(const std::filesystem::path& fontFile, const std::filesystem::path& iconFontFile)
    : file_(fontFile), iconFile_(iconFontFile) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("text: ") + TTF_GetError());
  // Opening one size now reports a missing font at start-up rather than at the first label.
  if (!text(14)) {
    std::string why = TTF_GetError();
    TTF_Quit();
    throw std::runtime_error("text: cannot open the font " + file_.string() + ": " + why);
  }
}

Fonts::~Fonts() {
  for (Font& f : fonts_) TTF_CloseFont(f.font);
  TTF_Quit();  // counted: the last user closes the library
}

TTF_Font* Fonts::open(int size, bool icons) {
  for (Font& f : fonts_)
    if (f.size == size && f.icons == icons) return f.font;
  TTF_Font* opened = TTF_OpenFont((icons ? iconFile_ : file_).c_str(), size);
  if (opened) fonts_.push_back({size, icons, opened});
  return opened;
}

std::pair<TTF_Font*, char32_t> Fonts::pick(int size, char32_t ch) {
  TTF_Font* f = text(size);
  if (!f || TTF_GlyphIsProvided32(f, ch)) return {f, ch};
  TTF_Font* icons = ch >= 0xE000 && ch <= 0xF8FF ? open(size, true) : nullptr;
  if (icons && TTF_GlyphIsProvided32(icons, ch)) return {icons, ch};
  return {f, '?'};
}

engine::Vec2 lineStart(const engine::ScreenRect& r, engine::TextAlign alignment, int lines, int line, float width,
                       float lineSkip) {
  // The spare space above the block: all of it for bottom alignment, half for the middle row.
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float block = lineSkip * static_cast<float>(lines);
  float top = r.y + r.height - (r.height - block) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);
  return {std::round(r.x + (r.width - width) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f)),
          std::round(top - lineSkip * static_cast<float>(line))};
}

TextMeasure::TextMeasure(const std::filesystem::path& fontFile, const std::filesystem::path& iconFontFile)
    : fonts_(fontFile, iconFontFile) {}

const TextMeasure::Metrics& TextMeasure::metrics(int size, char32_t ch) {
  std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | ch;
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  Metrics m;
  auto [f, drawn] = fonts_.pick(size, ch);
  if (f && TTF_GlyphMetrics32(f, drawn, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) != 0) m = {};
  return metrics_.emplace(key, m).first->second;
}

std::optional<engine::ScreenRect> TextMeasure::ink(std::string_view text, const engine::ScreenRect& rect,
                                                   int fontSize, engine::TextAlign alignment) {
  int size = std::clamp(fontSize, kMinFont, kMaxFont);
  TTF_Font* f = fonts_.text(size);
  if (text.empty() || !f) return std::nullopt;
  const float lineSkip = static_cast<float>(TTF_FontLineSkip(f));
  const float ascent = static_cast<float>(TTF_FontAscent(f));
  auto advance = [&](char32_t ch) { return static_cast<float>(metrics(size, ch).advance); };
  const int lines = lineCount(text, rect.width, advance);
  float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  float width = 0;
  std::size_t b = 0;
  for (int line = 0; line < lines; ++line) {
    std::size_t end = lineEnd(text, b, rect.width, advance, width);
    engine::Vec2 at = lineStart(rect, alignment, lines, line, width, lineSkip);
    float pen = at.x, baseline = at.y - ascent;
    for (std::size_t i = b; i < end;) {
      const Metrics& m = metrics(size, nextCodePoint(text, i));
      if (m.maxX > m.minX && m.maxY > m.minY) {
        x0 = std::min(x0, pen + static_cast<float>(m.minX));
        x1 = std::max(x1, pen + static_cast<float>(m.maxX));
        y0 = std::min(y0, baseline + static_cast<float>(m.minY));
        y1 = std::max(y1, baseline + static_cast<float>(m.maxY));
      }
      pen += static_cast<float>(m.advance);
    }
    b = end + 1;
  }
  if (!(x1 > x0)) return std::nullopt;
  return engine::ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace desktop

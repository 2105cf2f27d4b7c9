// Rasterising glyphs into the atlas and laying text out in a rect.
#include "platform/desktop/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace desktop {

namespace {

// Turns text into textured quads, rasterising a glyph when its size and character are first met
// and finding it in a map after that. draw walks the text with lineEnd twice, once to count lines
// for the vertical alignment and once to place them. Both walks fetch glyphs, so either can fill
// the atlas; the batch is then flushed and the map emptied, and packing starts again from the top.
constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never reads a neighbour
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kWhiteSpan = 3;  // solid texels at the atlas's corner, for untextured quads

// The size sits above the 32 bits of the character, so size 14 with 'A' and size 15 with 'A' are
// separate entries.
std::uint64_t glyphKey(int size, char32_t ch) { return (static_cast<std::uint64_t>(size) << 32) | ch; }

}  // namespace

char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // The top bits of the lead byte tell how many bytes follow: 0xC3 is 110xxxxx, so one. A stray
  // continuation byte such as 0x80 fits no pattern and gives -1.
  int extra = lead < 0x80             ? 0
              : (lead & 0xE0) == 0xC0 ? 1
              : (lead & 0xF0) == 0xE0 ? 2
              : (lead & 0xF8) == 0xF0 ? 3
                                      : -1;
  // A bad lead, or a sequence cut off by the end of the text, uses up one byte, so a caller's loop
  // moves on. The index must be inside the text on entry.
  if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return kReplacement;
  }
  // The mask keeps the lead's own value bits. For 0xC3 0xA9 that is 0xC3 & 0x1F = 3, and the loop
  // makes it 3 * 64 + 0x29 = 0xE9.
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

GlyphAtlas::GlyphAtlas(const std::filesystem::path& fontFile, const std::filesystem::path& iconFontFile)
    : file_(fontFile), iconFile_(iconFontFile) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("text: ") + TTF_GetError());
  // Opening one size now reports a missing font at start-up rather than at the first label.
  if (!font(14)) {
    std::string why = TTF_GetError();
    // The destructor does not run after a throw here, so the library's count is given back by
    // hand.
    TTF_Quit();
    throw std::runtime_error("text: cannot open the font " + file_.string() + ": " + why);
  }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const unsigned char white[kWhiteSpan * kWhiteSpan] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWhiteSpan, kWhiteSpan, GL_RED, GL_UNSIGNED_BYTE, white);
  clear();
  glyphs_.reserve(2048);
  scratch_.reserve(static_cast<std::size_t>(kMaxFont) * kMaxFont * 4);
}

GlyphAtlas::~GlyphAtlas() {
  glDeleteTextures(1, &texture_);
  // Fonts have to be closed while the library is still open.
  for (Font& f : fonts_) TTF_CloseFont(f.font);
  TTF_Quit();  // counted: the last atlas closes the library
}

// Null when the file does not open. A failure is not remembered, so the next request for that size
// tries again.
TTF_Font* GlyphAtlas::font(int size, bool icons) {
  for (Font& f : fonts_)
    if (f.size == size && f.icons == icons) return f.font;
  TTF_Font* opened = TTF_OpenFont((icons ? iconFile_ : file_).c_str(), size);
  if (opened) fonts_.push_back({size, icons, opened});
  return opened;
}

// Only the bookkeeping is reset; old texels stay until they are overwritten. The pen starts at 3 +
// 1 = 4 and the first row is at least 4 high, so no glyph lands on the white corner.
void GlyphAtlas::clear() {
  glyphs_.clear();
  penX_ = kWhiteSpan + kPadding;
  penY_ = 0;
  rowHeight_ = kWhiteSpan + kPadding;
}

// A rect shrunk to one point, 1.5 texels in, so filtering reads nothing but white.
UvRect GlyphAtlas::solid() const {
  const float middle = (kWhiteSpan * 0.5f) / kSize;
  return {middle, middle, middle, middle};
}

// The reference lasts until the map is cleared, which another call may do, so use it up before
// asking for the next glyph.
const GlyphAtlas::Glyph& GlyphAtlas::glyph(int size, char32_t ch, QuadBatch& batch) {
  if (auto it = glyphs_.find(glyphKey(size, ch)); it != glyphs_.end()) return it->second;
  // Kept under the character asked for, so a stand-in is not looked for again.
  const char32_t wanted = ch;
  TTF_Font* f = font(size);
  Glyph g;
  if (f && !TTF_GlyphIsProvided32(f, ch)) {
    TTF_Font* icons = ch >= 0xE000 && ch <= 0xF8FF ? font(size, true) : nullptr;
    if (icons && TTF_GlyphIsProvided32(icons, ch))
      f = icons;
    else
      ch = '?';
  }
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (f && TTF_GlyphMetrics32(f, ch, &minX, &maxX, &minY, &maxY, &g.advance) != 0) g.advance = 0;
  // A space has an advance but no picture. Its width stays 0, and draw then adds no quad for it.
  SDL_Surface* drawn =
      f && ch != ' ' ? TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255}) : nullptr;
  SDL_Surface* argb = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  // A glyph too big even for an empty atlas is kept with width 0: it takes up its advance and
  // shows nothing.
  if (argb && argb->w + 2 * kPadding <= kSize && argb->h + 2 * kPadding <= kSize) {
    int w = argb->w + kPadding, h = argb->h + kPadding;
    // With the pen at 1000, a glyph 30 wide needs 31 and would end at 1031, past 1024, so it opens
    // a new row below the tallest glyph of this one.
    if (penX_ + w > kSize) {
      penX_ = 0;
      penY_ += rowHeight_;
      rowHeight_ = 0;
    }
    if (penY_ + h > kSize) {
      // Full: what the batch holds still uses the old glyphs, so it is drawn before they go.
      batch.flush();
      clear();
    }
    scratch_.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
      // Surface rows may carry spare bytes at their end, so rows are stepped by pitch while the
      // copy is packed tight for the upload.
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < argb->w; ++x)
        scratch_[static_cast<std::size_t>(y * argb->w + x)] = static_cast<unsigned char>(row[x] >> 24);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, argb->w, argb->h, GL_RED, GL_UNSIGNED_BYTE,
                    scratch_.data());
    const float texel = 1.0f / kSize;
    g.uv = {penX_ * texel, penY_ * texel, (penX_ + argb->w) * texel, (penY_ + argb->h) * texel};
    g.width = argb->w;
    g.height = argb->h;
    penX_ += w;
    rowHeight_ = std::max(rowHeight_, h);
  }
  if (argb) SDL_FreeSurface(argb);
  if (drawn) SDL_FreeSurface(drawn);
  return glyphs_.emplace(glyphKey(size, wanted), g).first->second;
}

// Returns the index of the newline or space that ends the line, or the text's length. At 10 a
// character and a limit of 50, "abc defg" reaches 60 at 'e' and goes back to the space at index 3
// with width 30. A first word wider than the limit has no space to go back to and runs over.
std::size_t GlyphAtlas::lineEnd(std::string_view text, std::size_t begin, int size, float maxWidth,
                                float& width, QuadBatch& batch) {
  width = 0;
  float widthAtSpace = 0;
  std::size_t lastSpace = std::string_view::npos;
  std::size_t i = begin;
  while (i < text.size()) {
    std::size_t at = i;
    char32_t ch = nextCodePoint(text, i);
    if (ch == '\n') return at;
    float advance = static_cast<float>(glyph(size, ch, batch).advance);
    if (ch == ' ') {
      lastSpace = at;
      // Taken before the space is added, so a wrapped line is aligned without its trailing space.
      widthAtSpace = width;
    } else if (width + advance > maxWidth && lastSpace != std::string_view::npos) {
      width = widthAtSpace;
      return lastSpace;
    }
    width += advance;
  }
  return text.size();
}

void GlyphAtlas::draw(std::string_view text, const engine::UiFrame& frame, const TextStyle& style,
                      QuadBatch& batch) {
  if (text.empty() || style.color.a <= 0) return;
  int size = std::clamp(style.fontSize, kMinFont, kMaxFont);
  TTF_Font* f = font(size);
  if (!f) return;
  const float lineSkip = static_cast<float>(TTF_FontLineSkip(f));
  const engine::ScreenRect& r = frame.rect;
  // Each line but the last ends at a break (a newline, or the space it wrapped at) that is dropped.
  int lines = 1;
  float width = 0;
  for (std::size_t b = 0, end; (end = lineEnd(text, b, size, r.width, width, batch)) < text.size();
       b = end + 1)
    ++lines;
  // The spare space above the block: all of it for bottom alignment, half for the middle row.
  int column = static_cast<int>(style.alignment) % 3, row = static_cast<int>(style.alignment) / 3;
  float block = lineSkip * static_cast<float>(lines);
  // y grows upwards. In a rect of height 100 at y 0, a block of 40 starts at 100 for the top row,
  // 70 for the middle and 40 for the bottom.
  float top = r.y + r.height - (r.height - block) * (row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f);

  auto toScreen = [&](float x, float y) {
    return engine::Vec3{frame.offset.x + frame.scale.x * x, frame.offset.y + frame.scale.y * y, 0};
  };
  std::size_t b = 0;
  for (int line = 0; line < lines; ++line) {
    std::size_t end = lineEnd(text, b, size, r.width, width, batch);
    // Whole positions keep glyph texels from being smeared across two pixels when the frame is not
    // scaled.
    float x = std::round(r.x + (r.width - width) * (column == 0 ? 0.0f : column == 1 ? 0.5f : 1.0f));
    float y = std::round(top - lineSkip * static_cast<float>(line));
    for (std::size_t i = b; i < end;) {
      const Glyph& g = glyph(size, nextCodePoint(text, i), batch);
      if (g.width > 0) {
        float x1 = x + static_cast<float>(g.width), y0 = y - static_cast<float>(g.height);
        batch.add(toScreen(x, y0), toScreen(x1, y0), toScreen(x1, y), toScreen(x, y), style.color, g.uv);
      }
      x += static_cast<float>(g.advance);
    }
    b = end + 1;
  }
}

}  // namespace desktop

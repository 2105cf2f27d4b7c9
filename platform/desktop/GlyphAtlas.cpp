// Rasterising glyphs into the atlas and laying text out in a rect.
#include "platform/desktop/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace desktop {

namespace {

// Draws text as quads cut from one single-channel texture that fills up as characters are first
// needed. draw() measures and places the lines and asks glyph() for their characters; glyph()
// returns a cached entry or rasterises a new one at the pen position of the current row. When no
// room is left the batch is flushed and the cache emptied, so a glyph reference must not be kept
// across another glyph() call.
constexpr int kPadding = 1;  // empty texels around each glyph, so filtering never reads a neighbour
constexpr int kWhiteSpan = 3;  // solid texels at the atlas's corner, for untextured quads

// The size fills the upper 32 bits and the character the lower: 'A' (65) at size 14 gives 14 *
// 2^32 + 65, so two different pairs cannot share a key.
std::uint64_t glyphKey(int size, char32_t ch) { return (static_cast<std::uint64_t>(size) << 32) | ch; }

}  // namespace

GlyphAtlas::GlyphAtlas(const std::filesystem::path& fontFile, const std::filesystem::path& iconFontFile)
    : fonts_(fontFile, iconFontFile) {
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

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

void GlyphAtlas::clear() {
  glyphs_.clear();
  // The pen starts at x = 3 + 1 = 4, beside the white square, and the first row counts as at least
  // 4 high, so glyphs placed later do not overwrite the square.
  penX_ = kWhiteSpan + kPadding;
  penY_ = 0;
  rowHeight_ = kWhiteSpan + kPadding;
}

UvRect GlyphAtlas::solid() const {
  // 1.5 / 1024 is the centre of the middle white texel, so linear filtering reads white alone.
  const float middle = (kWhiteSpan * 0.5f) / kSize;
  return {middle, middle, middle, middle};
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(int size, char32_t ch, QuadBatch& batch) {
  if (auto it = glyphs_.find(glyphKey(size, ch)); it != glyphs_.end()) return it->second;
  // Kept under the character asked for, so a stand-in is not looked for again.
  const char32_t wanted = ch;
  TTF_Font* f = nullptr;
  std::tie(f, ch) = fonts_.pick(size, ch);
  Glyph g;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (f && TTF_GlyphMetrics32(f, ch, &minX, &maxX, &minY, &maxY, &g.advance) != 0) g.advance = 0;
  SDL_Surface* drawn =
      f && ch != ' ' ? TTF_RenderGlyph32_Blended(f, ch, SDL_Color{255, 255, 255, 255}) : nullptr;
  SDL_Surface* argb = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  // A glyph that did not render, or is too big for the texture, keeps width 0 and is cached that
  // way: it moves the text on by its advance but adds no quad.
  if (argb && argb->w + 2 * kPadding <= kSize && argb->h + 2 * kPadding <= kSize) {
    int w = argb->w + kPadding, h = argb->h + kPadding;
    // With the pen at 1000, a padded width of 31 would end at 1031, past 1024, so a new row starts
    // below the tallest glyph of this one.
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
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      // The glyph is rendered in white, so its shape is in the alpha, the top byte of an ARGB8888
      // pixel; that byte alone goes into the red channel.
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

void GlyphAtlas::draw(std::string_view text, const engine::UiFrame& frame, const TextStyle& style,
                      QuadBatch& batch) {
  if (text.empty() || style.color.a <= 0) return;
  int size = std::clamp(style.fontSize, kMinFont, kMaxFont);
  TTF_Font* f = fonts_.text(size);
  if (!f) return;
  const float lineSkip = static_cast<float>(TTF_FontLineSkip(f));
  const engine::ScreenRect& r = frame.rect;
  auto advance = [&](char32_t ch) { return static_cast<float>(glyph(size, ch, batch).advance); };
  const int lines = lineCount(text, r.width, advance);
  auto toScreen = [&](float x, float y) {
    return engine::Vec3{frame.offset.x + frame.scale.x * x, frame.offset.y + frame.scale.y * y, 0};
  };
  std::size_t b = 0;
  float width = 0;
  for (int line = 0; line < lines; ++line) {
    std::size_t end = lineEnd(text, b, r.width, advance, width);
    auto [x, y] = lineStart(r, style.alignment, lines, line, width, lineSkip);
    // There is no step in the loop head because nextCodePoint() moves i past the character it
    // reads.
    for (std::size_t i = b; i < end;) {
      const Glyph& g = glyph(size, nextCodePoint(text, i), batch);
      if (g.width > 0) {
        float x1 = x + static_cast<float>(g.width), y0 = y - static_cast<float>(g.height);
        batch.add(toScreen(x, y0), toScreen(x1, y0), toScreen(x1, y), toScreen(x, y), style.color, g.uv);
      }
      x += static_cast<float>(g.advance);
    }
    // The byte at `end`, where the line broke, is skipped and not drawn.
    b = end + 1;
  }
}

}  // namespace desktop

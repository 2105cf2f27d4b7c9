// Reading UTF-8 for the glyph atlas: whole characters of every length, and broken bytes turned into
// U+FFFD one byte at a time, never read past the end of the text.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/desktop/GlyphAtlas.h"

namespace {

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) out.push_back(desktop::nextCodePoint(text, i));
  return out;
}

TEST(GlyphAtlasText, CodePointsOfEveryLengthAndBrokenBytesAsReplacements) {
  struct Case {
    std::string_view text;
    std::vector<char32_t> expected;
  };
  const Case cases[] = {
      {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAF", {U'A', U'\u00E9', U'\u20AC', U'\U0001F3AF'}},
      {"\xFF"
       "a",
       {0xFFFD, U'a'}},                // no lead byte can be 0xFF
      {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short at the end of the text
      {"\xC3"
       "a",
       {0xFFFD, U'a'}},                // a lead without its continuation
      {"\x80", {0xFFFD}},              // a continuation alone
      {"\xF4\x90\x80\x80", {0xFFFD}},  // past U+10FFFF
  };
  for (const Case& c : cases)
    EXPECT_EQ(decode(c.text), c.expected) << testing::PrintToString(std::string(c.text));
}

}  // namespace

// The content JSON reader: the same documents as the JSON library reads, and a clear line and column
// for each kind of mistake.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/content/ContentError.h"
#include "platform/engine/content/JsonFile.h"

using engine::ContentError;
using engine::parseContentJson;
using nlohmann::json;

TEST(ContentJson, ReadsWhatTheLibraryReads) {
  // The big integers sit on the 64-bit edges: the first is the largest unsigned value, the second
  // the smallest signed one, and the third is one past the unsigned range, so it can only be held
  // as a floating-point number. The repeated key must resolve the way the library resolves it.
  const char* documents[] = {
      R"({"a": [1, -2, 3.5, -0.25e2, 1E3, 0, -0], "b": {"c": null, "d": true, "e": false}, "f": []})",
      R"(["", "plain", "\"\\\/\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude00", "é € 😀", {}])",
      R"([18446744073709551615, -9223372036854775808, 18446744073709551616, 1.7976931348623157e308])",
      " \n\t{ \"spaced\" : [ 1 , 2 ] }\r\n",
      R"({"same": 1, "same": 2})",
      "42",
  };
  for (const char* text : documents) {
    SCOPED_TRACE(text);
    json mine = parseContentJson(text, "f.json");
    json theirs = json::parse(text);
    EXPECT_EQ(mine, theirs);
    // Comparing values alone is not enough, because the library's == holds 1 and 1.0 equal, while
    // their dumps differ.
    EXPECT_EQ(mine.dump(), theirs.dump());  // integers stay integers of the same kind
  }
}

// Every number of the shipped content (the JSON files and the models' JSON chunks) reads to the
// same value as the library reads it.
TEST(ContentJson, TheShippedContentReadsAsTheLibraryReadsIt) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(GAME_SOURCE_DIR) / "content")) {
    std::string ext = entry.path().extension().string();
    if (ext != ".json" && ext != ".glb") continue;
    SCOPED_TRACE(entry.path().string());
    std::string text = engine::readContentFile(entry.path(), entry.path().string());
    if (ext == ".glb") {
      // Bytes 12 to 15 are read next and the text starts at byte 20, so a shorter file has to stop
      // the test here.
      ASSERT_GE(text.size(), 20u);
      // The length of the first chunk, lowest byte first: 10 02 00 00 in hex gives 528. Going
      // through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
      // higher bits.
      auto length = static_cast<std::uint32_t>(static_cast<unsigned char>(text[12])) |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(text[13])) << 8 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(text[14])) << 16 |
                    static_cast<std::uint32_t>(static_cast<unsigned char>(text[15])) << 24;
      text = text.substr(20, length);
    }
    json mine = parseContentJson(text, "f.json");
    EXPECT_EQ(mine, json::parse(text));
    ++files;
  }
  // Without a floor on the count, a content folder with no matching files would pass without
  // comparing anything.
  EXPECT_GT(files, 100);
}

TEST(ContentJson, EachMistakeGivesItsLineAndColumn) {
  struct Case {
    std::string text, expected;
  };
  // Columns count from 1 and start again after a newline: in the second case the stray 2 is the
  // sixth character of its line. An unfinished text is reported one past its last character.
  const Case cases[] = {
      {"", "line 1, column 1: expected a value, found the end of the file"},
      {"{\"a\": 1,\n \"b\" 2}", "line 2, column 6: expected ':', found '2'"},
      {"[1, 2", "line 1, column 6: expected ',' or ']', found the end of the file"},
      {"{\"a\": tru}", "line 1, column 7: invalid literal"},
      {"[01]", "line 1, column 3: invalid number: a leading zero"},
      {"[1.]", "line 1, column 4: invalid number: no digits after '.'"},
      {"[1e999]", "line 1, column 2: number out of range"},
      {"[\"a\nb\"]", "line 1, column 4: a control character in a string (write it as an escape)"},
      {"[\"\\x\"]", "line 1, column 4: invalid escape in a string"},
      {"[\"\\ud800\"]", "line 1, column 9: a high surrogate without its low half"},
      {"[\"\xff\"]", "line 1, column 3: invalid UTF-8 in a string"},
      {"[\"open", "line 1, column 7: a string without its closing quote"},
      {"{} {}", "line 1, column 4: text after the end of the JSON value"},
      {std::string(161, '[') + std::string(161, ']'), "line 1, column 161: nested deeper than 160 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseContentJson(c.text, "f.json");
      // Reached only when nothing was thrown; it does not end the test, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.what(), "f.json: " + c.expected);
    }
  }
  // The other side of the 161-bracket case: exactly 160 levels are still accepted.
  EXPECT_NO_THROW(parseContentJson(std::string(160, '[') + std::string(160, ']'), "f.json"));
}

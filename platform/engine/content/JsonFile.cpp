// A JSON reader of our own: it refuses deep nesting while it reads, so a hostile file never builds a
// deep tree, and it reads a large scene about twice as fast as the library's reader, which keeps a
// copy of every token for its messages. The document it builds is the library's.
#include "platform/engine/content/JsonFile.h"

#include <charconv>
#include <cstring>

#include "platform/engine/FloatText.h"
#include "platform/engine/content/ContentError.h"

namespace engine {

using nlohmann::json;

namespace {

// Carries a failure from any depth of the parser out to parseContentJson, as a pointer into the
// text. The parser goes through the text once by recursive descent, writes straight into the
// caller's document and keeps no line count. Line and column are worked out from `at` only once a
// failure is caught, so the text must stay in place for the whole parse.
struct ParseFailure {
  const char* at;
  std::string message;
};

class Parser {
 public:
  Parser(const std::string& text, std::size_t maxText)
      : p_(text.data()), end_(text.data() + text.size()), maxText_(maxText) {}

  // Exactly one value may stand in the text: "{} x" parses the object, then fails at the x.
  void document(json& out) {
    skipSpace();
    value(out, 0);
    skipSpace();
    if (p_ != end_) fail("text after the end of the JSON value");
  }

 private:
  [[noreturn]] void fail(const std::string& message) { throw ParseFailure{p_, message}; }
  [[noreturn]] void expected(const char* what) {
    fail(std::string("expected ") + what + ", found " +
         (p_ == end_ ? std::string("the end of the file") : "'" + std::string(1, *p_) + "'"));
  }

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  // Expects p_ on the first character of the value; the callers skip the space before it.
  void value(json& out, std::size_t depth) {
    if (p_ == end_) expected("a value");
    switch (*p_) {
      case '{':
        // Only containers add a level: the outermost one is at depth 1, and a bare number or
        // string stays at 0.
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"':
        // The node becomes an empty string first, so the characters are decoded in place and not
        // copied in afterwards.
        out = json::string_t();
        return string(out.get_ref<json::string_t&>());
      case 't':
        return literal("true", out, true);
      case 'f':
        return literal("false", out, false);
      case 'n':
        return literal("null", out, nullptr);
      default:
        if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return number(out);
        expected("a value");
    }
  }

  template <class V>
  void literal(const char* word, json& out, V v) {
    std::size_t n = std::strlen(word);
    // The length is compared first, so memcmp can't read past the end. "truex" passes here and
    // fails in the caller, which finds the x where a separator or the end belongs.
    if (static_cast<std::size_t>(end_ - p_) < n || std::memcmp(p_, word, n) != 0) fail("invalid literal");
    p_ += n;
    out = v;
  }

  void nest(std::size_t depth) {
    // Checked before any child is read, which bounds the recursion as well as the tree: level 160
    // is accepted, level 161 throws.
    if (depth > kMaxJsonDepth) fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    ++p_;
    skipSpace();
  }

  void object(json& out, std::size_t depth) {
    nest(depth);
    out = json::object();
    auto& members = out.get_ref<json::object_t&>();
    if (take('}')) return;
    for (;;) {
      // Also reached after a comma, so {"a":1,} fails here on the closing brace.
      if (p_ == end_ || *p_ != '"') expected("a key in quotes");
      std::string key;
      // Keys go through the same reader as values, so the escapes, the UTF-8 check and the length
      // limit hold for them too.
      string(key);
      skipSpace();
      if (!take(':')) expected("':'");
      skipSpace();
      value(members[std::move(key)], depth);  // a repeated key keeps its last value
      skipSpace();
      if (take('}')) return;
      if (!take(',')) expected("',' or '}'");
      skipSpace();
    }
  }

  void array(json& out, std::size_t depth) {
    nest(depth);
    out = json::array();
    auto& items = out.get_ref<json::array_t&>();
    if (take(']')) return;
    items.reserve(4);  // most lists are vectors and colours: one allocation instead of three
    for (;;) {
      // The new element starts as null and is filled in place. Its reference stays valid because
      // nothing is added to this list until value() returns. "[1,]" fails inside value(), on the
      // bracket.
      value(items.emplace_back(), depth);
      skipSpace();
      if (take(']')) return;
      if (!take(',')) expected("',' or ']'");
      skipSpace();
    }
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  unsigned codeUnit() {
    if (end_ - p_ < 4) fail("invalid \\u escape");
    unsigned u = 0;
    for (int i = 0; i < 4; ++i) {
      int h = hex(p_[i]);
      if (h < 0) fail("invalid \\u escape");
      u = u * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return u;
  }

  // Writes one to four bytes by the size of the code point: 0xE9 becomes C3 A9. It doesn't check
  // for surrogates, so the caller must have paired or refused them.
  static void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // The length of the well-formed UTF-8 sequence at p_ (not ASCII), or 0.
  std::size_t utf8Length() const {
    // Past the end this reads as 0, which is no continuation byte, so a sequence cut off by the
    // end of the text gives length 0.
    auto b = [&](std::ptrdiff_t i) { return p_ + i < end_ ? static_cast<unsigned char>(p_[i]) : 0u; };
    auto tail = [&](std::ptrdiff_t i) { return (b(i) & 0xC0) == 0x80; };
    unsigned c = b(0);
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      unsigned lo = c == 0xE0 ? 0xA0 : 0x80,
               hi = c == 0xED ? 0x9F : 0xBF;  // no overlong forms, no surrogates
      return b(1) >= lo && b(1) <= hi && tail(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
      // U+10FFFF.
      unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      return b(1) >= lo && b(1) <= hi && tail(2) && tail(3) ? 4 : 0;
    }
    return 0;
  }

  // Starts on the opening quote and appends to `out`, which must come in empty for the length
  // check to be right. Plain ASCII is copied a run at a time; only escapes and multi-byte
  // characters are handled singly.
  void string(std::string& out) {
    const char* start = p_;
    ++p_;  // the opening quote
    for (;;) {
      const char* run = p_;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      out.append(run, p_);
      if (p_ == end_) fail("a string without its closing quote");
      unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        if (out.size() > maxText_) {
          p_ = start;
          fail("a text longer than " + std::to_string(maxText_) + " bytes");
        }
        ++p_;
        return;
      }
      if (c < 0x20) fail("a control character in a string (write it as an escape)");
      if (c >= 0x80) {
        std::size_t n = utf8Length();
        if (!n) fail("invalid UTF-8 in a string");
        out.append(p_, n);
        p_ += n;
        continue;
      }
      ++p_;  // the backslash
      if (p_ == end_) fail("a string without its closing quote");
      switch (*p_++) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = codeUnit();
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("a lone low surrogate in a \\u escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') fail("a high surrogate without its low half");
            p_ += 2;
            unsigned low = codeUnit();
            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low half");
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          appendUtf8(out, cp);
          break;
        }
        default:
          // The switch has already stepped past the letter; going back makes the error point at
          // it.
          --p_;
          fail("invalid escape in a string");
      }
    }
  }

  // Whole numbers are kept whole (the library's signed or unsigned kind); a whole number too large
  // for 64 bits becomes a double, as the library does.
  void number(json& out) {
    const char* start = p_;
    bool negative = take('-');
    auto digits = [&] {
      const char* from = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ != from;
    };
    // A zero must stand alone before the point or exponent: "0.5" goes on, "05" is refused.
    if (take('0')) {
      if (p_ != end_ && *p_ >= '0' && *p_ <= '9') fail("invalid number: a leading zero");
    } else if (!digits()) {
      fail("invalid number");
    }
    bool whole = true;
    if (take('.')) {
      whole = false;
      if (!digits()) fail("invalid number: no digits after '.'");
    }
    if (take('e') || take('E')) {
      whole = false;
      // At most one sign is taken, so "1e+-2" fails for want of digits.
      if (!take('+')) take('-');
      if (!digits()) fail("invalid number: no digits in the exponent");
    }
    if (whole) {
      if (negative) {
        json::number_integer_t v;
        // The range includes the minus sign. Out of range, from_chars reports an error and control
        // falls through to the double below, as 18446744073709551616 does in the unsigned branch.
        if (std::from_chars(start, p_, v).ec == std::errc()) return void(out = v);
      } else {
        json::number_unsigned_t v;
        if (std::from_chars(start, p_, v).ec == std::errc()) return void(out = v);
      }
    }
    double v = 0;
    auto result = readFloat(start, p_, v);
    if (result.ec != std::errc()) {
      p_ = start;
      fail("number out of range");
    }
    out = v;
  }

  const char* p_;
  const char* end_;
  std::size_t maxText_;
};

}  // namespace

json parseContentJson(const std::string& text, const std::string& display, std::size_t maxText) {
  json doc;
  try {
    Parser(text, maxText).document(doc);
  } catch (const ParseFailure& f) {
    std::size_t at = static_cast<std::size_t>(f.at - text.data());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i)
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    throw ContentError(display, line, at - lineStart + 1, f.message);
  }
  return doc;
}

std::string readContentFile(const std::filesystem::path& path, const std::string& display) {
  return readContentBytes(path, display, kMaxContentFileBytes);
}

json readContentJson(const std::filesystem::path& path, const std::string& display) {
  return parseContentJson(readContentFile(path, display), display);
}

}  // namespace engine

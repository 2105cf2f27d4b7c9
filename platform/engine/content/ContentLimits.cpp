// The content limits and the quoting of content in error lines.
#include "platform/engine/content/ContentLimits.h"

#include <cmath>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/WholeFile.h"

namespace engine {

// Adds before it compares, so a total of exactly the limit passes and the next piece throws: with
// a limit of 200000, spending 199999, then 1, is fine, and one more fails. The count isn't rolled
// back after a throw.
void BuildBudget::spend(std::size_t pieces, const ContentPlace& at, std::string_view what) {
  spent_ += pieces;
  if (spent_ > limit_)
    throw BuildLimitError(at, "builds more than " + std::to_string(limit_) + " " + std::string(what));
}

void checkTextLength(std::string_view text, const ContentPlace& at) {
  if (text.size() > kMaxTextBytes)
    throw ContentError(at, "a text of " + std::to_string(text.size()) + " bytes; at most " +
                               std::to_string(kMaxTextBytes) + " are allowed");
}

double checkMagnitude(double value, const ContentPlace& at) {
  // The finite test is needed for NaN, which compares false with everything and would pass the
  // magnitude test alone. Exactly 1e9 or -1e9 is accepted.
  if (!std::isfinite(value) || std::abs(value) > kMaxMagnitude)
    throw ContentError(at, "the number " + formatFloat(value) + " is out of range (at most 1e9 either way)");
  return value;
}

namespace {

// Escapes and cuts at kMaxQuotedChars characters (UTF-8 sequences counted as one).
std::string escapeCut(std::string_view text, bool quotes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    // A UTF-8 continuation byte has the form 10xxxxxx, so only other bytes count, and the cut
    // always falls before a new character. A text of exactly 200 characters stays whole; the 201st
    // brings the mark. An escape counts as the one character it stands for.
    if ((c & 0xC0) != 0x80 && chars++ == kMaxQuotedChars) {
      out += "…";
      break;
    }
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      // Two hex digits, high half first: byte 0x1B is written as \x1b.
      out += "\\x";
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    } else if (quotes && (c == '\'' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string quote(std::string_view text) {
  // Appended rather than joined with +, which GCC 12's optimiser misreads as an overflowing copy.
  std::string out(1, '\'');
  out += escapeCut(text, true);
  out += '\'';
  return out;
}
std::string escapedForError(std::string_view text) { return escapeCut(text, false); }

std::string readContentBytes(const std::filesystem::path& path, const std::string& display, std::uintmax_t cap) {
  WholeFile read = readWholeFile(path, cap);
  ContentPlace place{display, {}, {}, {}};
  // Asked before ok(), so a missing file gets this fixed message instead of the reader's error
  // text.
  if (read.missing) throw ContentError(place, "no such file");
  if (!read.ok()) throw ContentError(place, read.error);
  return std::move(read.text);
}

}  // namespace engine

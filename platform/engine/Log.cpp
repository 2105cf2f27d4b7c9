// The log's lines: escaped, cut to a sane length, kept and handed on.
#include "platform/engine/Log.h"

namespace engine {

// Makes each log line a single line of text before anything receives it: control bytes become
// escapes, the result is cut to the byte limit, the sinks get it, and the history takes it last.
// Bytes from 0x80 up pass unchanged, so UTF-8 text survives.
std::string escapeControls(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) {
      out += ch;
      continue;
    }
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        static constexpr char kDigits[] = "0123456789abcdef";
        out += "\\x";
        out += kDigits[c >> 4];
        out += kDigits[c & 0xF];
      }
    }
  }
  return out;
}

void Log::write(const std::string& line, bool notice) {
  std::string text = escapeControls(line);
  if (text.size() > kMaxLineBytes) {
    // `text[cut]` is the first byte dropped; while it is a UTF-8 continuation byte (10xxxxxx), the
    // cut moves back towards that character's lead byte.
    std::size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    text.resize(cut);
    text += "…";
  }
  for (auto& sink : sinks_) sink(text, notice);
  history_.add(std::move(text));
}

}  // namespace engine

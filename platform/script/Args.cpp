// Splitting script lines into words and reading numbers from them.
#include "platform/script/Args.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/FloatText.h"

namespace script {

// Cuts a script line into words and turns words into checked numbers for the commands.
// splitWords() marks the quoted words, and Args reads words by an index from 0, with word() as the
// bounds check beneath the number readers. readNumber() and readWhole() answer false for bad text,
// which the Args methods turn into a ScriptError quoting the word.
std::vector<Word> splitWords(const std::string& line) {
  std::vector<Word> out;
  std::size_t i = 0, n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < n) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    // Starts a comment only where a word could begin: a#b stays one word.
    if (line[i] == '#') break;
    Word w;
    if (line[i] == '"') {
      // A quoted word may be empty or start with #, and is still kept as a word.
      w.quoted = true;
      bool closed = false;
      for (++i; i < n; ++i) {
        if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          w.text += line[++i];
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          w.text += line[i];
        }
      }
      if (!closed) throw ScriptError("a quote is not closed");
      if (i < n && !blank(line[i])) throw ScriptError("a closing quote must end its word");
    } else {
      for (; i < n && !blank(line[i]); ++i) {
        if (line[i] == '"') throw ScriptError("a quote inside a word; quote the whole word");
        w.text += line[i];
      }
    }
    out.push_back(std::move(w));
  }
  return out;
}

const std::string& Args::word(std::size_t i) const {
  // Messages count arguments from 1, so index 0 is reported as argument 1.
  if (i >= words_.size()) throw ScriptError("missing argument " + std::to_string(i + 1));
  return words_[i].text;
}

// Both ends are allowed: count(0, 1) with three words says "expected 0 to 1 argument, got 3".
void Args::count(std::size_t n, std::size_t m) const {
  if (words_.size() < n || words_.size() > m) {
    std::string want = n == m ? std::to_string(n) : std::to_string(n) + " to " + std::to_string(m);
    throw ScriptError("expected " + want + " argument" + (m == 1 ? "" : "s") + ", got " +
                      std::to_string(words_.size()));
  }
}

// Words are joined by one space, so wider gaps survive only inside quotes. allowEmpty covers a
// missing word; a quoted empty one is accepted either way.
std::string Args::rest(std::size_t i, bool allowEmpty) const {
  if (i >= words_.size()) {
    if (allowEmpty) return {};
    throw ScriptError("missing argument " + std::to_string(i + 1));
  }
  if (i + 1 == words_.size() && words_[i].quoted) return words_[i].text;
  std::string out;
  for (std::size_t k = i; k < words_.size(); ++k) {
    if (k > i) out += ' ';
    out += words_[k].text;
  }
  return out;
}

bool readNumber(const std::string& text, float& out) {
  double v = 0;
  auto [end, ec] = engine::readFloat(text.data(), text.data() + text.size(), v);
  // The whole text must be used up, so 12x fails. Reading as a double lets 1e39 be refused before
  // the narrowing, where it would not fit a float; out is untouched on failure.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) ||
      std::abs(v) > std::numeric_limits<float>::max())
    return false;
  out = static_cast<float>(v);
  return true;
}

// Takes no leading plus or blank. Unlike readNumber() it can change out and still fail: 12x leaves
// 12 there.
bool readWhole(const std::string& text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

float Args::number(std::size_t i) const {
  float v = 0;
  if (!readNumber(word(i), v)) throw ScriptError("expected a number, got \"" + word(i) + "\"");
  return v;
}

float Args::number(std::size_t i, float min, float max) const {
  float v = number(i);
  // NaN would slip through both comparisons, but readNumber() has already refused it.
  if (v < min || v > max)
    throw ScriptError("expected a number from " + engine::formatFloat(min) + " to " +
                      engine::formatFloat(max) + ", got " + word(i));
  return v;
}

int Args::whole(std::size_t i, int min, int max) const {
  int v = 0;
  if (!readWhole(word(i), v)) throw ScriptError("expected a whole number, got \"" + word(i) + "\"");
  // INT_MAX stands for no upper limit, so the message then names only the minimum.
  if (v < min || v > max)
    throw ScriptError("expected a whole number from " + std::to_string(min) +
                      (max == INT_MAX ? std::string() : " to " + std::to_string(max)) + ", got " + word(i));
  return v;
}

}  // namespace script

// The words of one script line and the typed readings of a command's arguments.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <limits>
#include <string>
#include <vector>

namespace script {

// A script that cannot be read (exit code 2).
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One word of a line; a quoted word keeps its spaces ("NextChar 4").
struct Word {
  std::string text;
  bool quoted = false;
};

// Splits a line into words: blanks separate them, double quotes group them (\" and \\ inside),
// and a '#' that begins a word starts a comment. Throws ScriptError.
std::vector<Word> splitWords(const std::string& line);

// The words after a command's name.
class Args {
 public:
  explicit Args(std::vector<Word> words) : words_(std::move(words)) {}

  std::size_t size() const { return words_.size(); }
  const std::string& word(std::size_t i) const;
  // Exactly n words, or n to m.
  void count(std::size_t n) const { count(n, n); }
  void count(std::size_t n, std::size_t m) const;
  // From word i to the end: a lone quoted word as written, else the words joined by single spaces.
  // Throws when there is nothing there and `allowEmpty` is false.
  std::string rest(std::size_t i, bool allowEmpty = false) const;
  float number(std::size_t i) const;
  float number(std::size_t i, float min, float max) const;
  int whole(std::size_t i, int min, int max = std::numeric_limits<int>::max()) const;

 private:
  std::vector<Word> words_;
};

// The text as a number, whole text only; false when it is not one.
bool readNumber(const std::string& text, float& out);
bool readWhole(const std::string& text, int& out);

}  // namespace script

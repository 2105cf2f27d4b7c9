// A small flag parser for the executables: `--name`, `--name VALUE` and `--name=VALUE`.
#pragma once

#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
 public:
  // Takes the value's text; false when it is not acceptable.
  using Accept = std::function<bool(const std::string& value)>;

  explicit CommandLine(std::string program) : program_(std::move(program)) {}

  // A switch without a value; sets the target when present.
  void flag(const std::string& name, const std::string& help, bool& target);
  // A flag with a value. `expected` says what a good value is, for the error line ("a whole number").
  void option(const std::string& name, const std::string& valueName, const std::string& expected,
              const std::string& help, Accept accept);

  // Parses the arguments after the program's name. Returns the one line to print when they are wrong,
  // such as "game: unknown flag '--bogus' (see --help)".
  std::optional<std::string> parse(const std::vector<std::string>& args) const;
  std::string help() const;

 private:
  struct Entry {
    std::string name;
    std::string valueName;  // empty for a switch
    std::string expected;
    std::string help;
    bool* target = nullptr;
    Accept accept;
  };
  const Entry* find(const std::string& name) const;
  std::string error(const std::string& what) const;

  std::string program_;
  std::vector<Entry> entries_;
};

// Accepts a whole decimal number from min to max, nothing else (no sign where min is 0, no spaces).
template <class T, class Target>
CommandLine::Accept acceptWhole(Target& target, T min = 0, T max = std::numeric_limits<T>::max()) {
  return [&target, min, max](const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, err] = std::from_chars(text.data(), end, value);
    if (err != std::errc() || stop != end || value < min || value > max) return false;
    target = value;
    return true;
  };
}

}  // namespace engine

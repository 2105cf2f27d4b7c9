// Flag parsing with one clear error line for each kind of mistake.
#include "platform/engine/CommandLine.h"

#include <algorithm>

namespace engine {

void CommandLine::flag(const std::string& name, const std::string& help, bool& target) {
  entries_.push_back({name, "", "", help, &target, nullptr});
}

void CommandLine::option(const std::string& name, const std::string& valueName, const std::string& expected,
                         const std::string& help, Accept accept) {
  // The null target is how parse tells an option from a switch.
  entries_.push_back({name, valueName, expected, help, nullptr, std::move(accept)});
}

const CommandLine::Entry* CommandLine::find(const std::string& name) const {
  // Names are compared whole, dashes included, and the first entry added wins over a later one of
  // the same name.
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

std::string CommandLine::error(const std::string& what) const {
  return program_ + ": " + what + " (see --help)";
}

// Stops at the first mistake. Arguments before it have already set their targets, so a caller that
// gets an error can't take those as untouched.
std::optional<std::string> CommandLine::parse(const std::vector<std::string>& args) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      if (arg.rfind('-', 0) == 0) return error("unknown flag '" + arg + "'");
      return error("unexpected argument '" + arg + "'");
    }
    auto equals = arg.find('=');
    // Only the first '=' splits, so `--a=b=c` looks up `--a` and passes "b=c". Without an '=' the
    // position is npos and substr gives the whole argument.
    const Entry* entry = find(arg.substr(0, equals));
    if (!entry) return error("unknown flag '" + arg.substr(0, equals) + "'");

    if (entry->target) {
      if (equals != std::string::npos) return error(entry->name + " takes no value");
      *entry->target = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      // `--name=` hands an empty value to accept, which decides whether that will do.
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      // A following flag is never taken for a value; `--name=--text` passes such a value on purpose.
      value = args[++i];
    } else {
      return error(entry->name + " needs a value " + entry->valueName);
    }
    if (!entry->accept(value))
      return error(entry->name + " expects " + entry->expected + ", not '" + value + "'");
  }
  return std::nullopt;
}

std::string CommandLine::help() const {
  std::string out = "Usage: " + program_ + " [flags]\n\nFlags:\n";
  for (const Entry& e : entries_) {
    std::string left = "  " + e.name + (e.valueName.empty() ? "" : " " + e.valueName);
    // Help texts line up at column 22, with at least two spaces before them: a left part of 10
    // characters is padded to 22, one of 25 to 27.
    left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
    out += left + e.help + "\n";
  }
  return out;
}

}  // namespace engine

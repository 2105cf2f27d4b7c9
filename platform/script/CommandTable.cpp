// Finding a line's command by its one- or two-word name.
#include "platform/script/CommandTable.h"

namespace script {

// Keeps commands in a map by name, each with a mark for the direct ones; adding a name again
// replaces its entry. find hands out a pointer into the map, and isDirect recognises a command by
// that address, so it needs the pointer from find, not a copy of the command.
void CommandTable::add(const std::string& name, Command command) {
  commands_[name] = {std::move(command), false};
}

void CommandTable::addDirect(const std::string& name, Command command) {
  commands_[name] = {std::move(command), true};
}

bool CommandTable::isDirect(const Command* command) const {
  for (const auto& [name, entry] : commands_)
    if (&entry.command == command) return entry.direct;
  return false;
}

const Command* CommandTable::find(const std::vector<Word>& words, std::size_t& nameWords) const {
  if (words.size() >= 2) {
    auto it = commands_.find(words[0].text + " " + words[1].text);
    if (it != commands_.end()) {
      nameWords = 2;
      return &it->second.command;
    }
  }
  auto it = words.empty() ? commands_.end() : commands_.find(words[0].text);
  if (it == commands_.end()) return nullptr;
  nameWords = 1;
  return &it->second.command;
}

}  // namespace script

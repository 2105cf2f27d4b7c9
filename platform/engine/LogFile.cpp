// The log file sink.
#include "platform/engine/LogFile.h"

#include <memory>

#include "platform/engine/AppendFile.h"

namespace engine {

// Builds a sink that appends each line to `game.log` and ignores the notice flag. The returned
// closure shares ownership of the file object, so the file object lives as long as a copy of the
// sink does.
Log::Sink logFileSink(const std::filesystem::path& dir, std::function<void(const std::string&)> onFailure,
                      std::uintmax_t rotateAt) {
  auto file = std::make_shared<AppendFile>(dir / "game.log", rotateAt);
  if (onFailure)
    file->onFailure([onFailure = std::move(onFailure), path = file->path().string()](const std::string& why) {
      onFailure("Could not write the log file " + path + " (" + why + "); the log goes on in memory only");
    });
  return [file](const std::string& line, bool) { file->append(line); };
}

}  // namespace engine

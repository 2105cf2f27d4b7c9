// The log file in the data folder: every log line, for a player's bug report, rotated so it stays small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

// The log and the analytics file each move aside past this.
constexpr std::uintmax_t kLogFileRotateBytes = 1'000'000;

// A sink writing every line to `<dir>/game.log`, which moves to `game.log.1` when the next line would
// take it past `rotateAt`. A file that can't be written is given up for the run and `onFailure` hears
// why, once: the game, and its saves, go on.
Log::Sink logFileSink(const std::filesystem::path& dir, std::function<void(const std::string&)> onFailure = {},
                      std::uintmax_t rotateAt = kLogFileRotateBytes);

}  // namespace engine

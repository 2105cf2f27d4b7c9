// Analytics written as JSON lines, so a headless run leaves a record of the events it raised.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/LogFile.h"

namespace engine {

class Log;
struct Time;

// A sink for Analytics::setSink appending `{"event": name, "frame": N}` lines to <dir>/analytics.jsonl,
// which moves to `analytics.jsonl.1` when the next line would take it past `rotateAt`, as the log does.
// The file is opened on the first event; when it cannot be opened or written, that is logged once and
// later events are dropped.
std::function<void(const std::string&)> analyticsFileSink(const std::filesystem::path& dir, const Time& time,
                                                          Log& log, std::uintmax_t rotateAt = kLogFileRotateBytes);

}  // namespace engine

// Analytics written as JSON lines, so a headless run leaves a record of the events it raised.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class Log;
struct Time;

// A sink for Analytics::setSink appending `{"event": name, "frame": N}` lines to <dir>/analytics.jsonl.
// The file is opened on the first event; when it cannot be opened or written, that is logged once and
// later events are dropped.
std::function<void(const std::string&)> analyticsFileSink(const std::filesystem::path& dir, const Time& time,
                                                          Log& log);

}  // namespace engine

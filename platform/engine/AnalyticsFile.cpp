// The JSON-lines analytics file.
#include "platform/engine/AnalyticsFile.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

std::function<void(const std::string&)> analyticsFileSink(const std::filesystem::path& dir, const Time& time,
                                                          Log& log) {
  struct Output {
    std::ofstream file;
    bool failed = false;
  };
  auto out = std::make_shared<Output>();
  return [=, &time, &log](const std::string& name) {
    if (out->failed) return;
    if (!out->file.is_open()) {
      std::error_code ec;
      std::filesystem::create_directories(dir, ec);
      out->file.open(dir / "analytics.jsonl", std::ios::app);
      if (!out->file) {
        log.info("Could not write analytics to " + (dir / "analytics.jsonl").string());
        out->failed = true;
        return;
      }
    }
    nlohmann::json line = {{"event", name}, {"frame", time.frameCount}};
    // Event names come from code and content; a stray byte is replaced rather than lost with the line.
    out->file << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
  };
}

}  // namespace engine

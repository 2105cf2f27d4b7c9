// The JSON-lines analytics file.
#include "platform/engine/AnalyticsFile.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/AppendFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

std::function<void(const std::string&)> analyticsFileSink(const std::filesystem::path& dir, const Time& time,
                                                          Log& log, std::uintmax_t rotateAt) {
  auto out = std::make_shared<AppendFile>(dir / "analytics.jsonl", rotateAt);
  out->onFailure([path = out->path().string(), &log](const std::string& why) {
    log.info("Could not write analytics to " + path + " (" + why + "); analytics are kept in memory only");
  });
  return [out, &time](const std::string& name) {
    nlohmann::json line = {{"event", name}, {"frame", time.frameCount}};
    // Event names come from code and content; a stray byte is replaced rather than lost with the line.
    out->append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  };
}

}  // namespace engine

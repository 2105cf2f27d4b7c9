// Platform services the game reaches through the engine: analytics events, links, quitting,
// the application's identity.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Log;

class Analytics {
 public:
  void event(const std::string& name);
  const std::vector<std::string>& events() const { return events_; }
  // Also hands every event to the sink (headless runs append JSON lines to a file).
  void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  std::vector<std::string> events_;
  std::function<void(const std::string&)> sink_;
};

struct AppInfo {
  std::string identifier = "com.studio.game";
  std::string productName = "Game";
  std::string storeScheme = "market";  // links to the store page use this scheme
  std::vector<std::pair<std::string, std::string>> links;  // named links of the game
  std::string link(const std::string& name) const;
};

class Links {
 public:
  explicit Links(Log& log) : log_(log) {}
  // Records the link and opens it when its scheme is allowed; refuses anything else with a log line.
  bool open(const std::string& url);
  const std::vector<std::string>& opened() const { return opened_; }
  void setStoreScheme(const std::string& scheme) { storeScheme_ = scheme; }
  // The desktop hands allowed links to the system's opener.
  void setOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  Log& log_;
  std::string storeScheme_ = "market";
  std::vector<std::string> opened_;
  std::function<void(const std::string&)> opener_;
};

}  // namespace engine

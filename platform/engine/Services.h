// Platform services the game reaches through the engine: analytics events, links, quitting,
// the application's identity.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/History.h"

namespace engine {

class Log;

class Analytics {
 public:
  void event(const std::string& name);
  static constexpr std::size_t kKeep = 4096;
  const std::deque<std::string>& events() const { return events_.entries(); }
  History& history() { return events_; }
  // Also hands every event to the sink (headless runs append JSON lines to a file).
  void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

 private:
  History events_{kKeep};
  std::function<void(const std::string&)> sink_;
};

struct AppInfo {
  std::string identifier = "com.studio.game";
  std::string productName = "Game";
  std::string storeScheme = "market";  // links to the store page use this scheme
  std::vector<std::pair<std::string, std::string>> links;  // named links of the game
  std::string link(const std::string& name) const;
};

// The schemes of app stores' pages; the only ones `storeScheme` may name. Web, file, script and
// data schemes are never store schemes.
bool isStoreScheme(const std::string& scheme);
// A reverse-domain name: labels of letters, digits, '-' and '_' between single dots, at most 255
// characters. It names the data folder, so it can never climb out of it.
bool isAppIdentifier(const std::string& identifier);

class Links {
 public:
  explicit Links(Log& log) : log_(log) {}
  // Records the link and opens it when its scheme is allowed; refuses anything else with a log line.
  // A mail link is opened with its subject and body only: other fields (attachments, copies) are
  // dropped with a log line.
  bool open(const std::string& url);
  static constexpr std::size_t kKeep = 1024;
  const std::deque<std::string>& opened() const { return opened_.entries(); }
  History& history() { return opened_; }
  // A scheme that isStoreScheme refuses is logged and leaves the store scheme as it was.
  void setStoreScheme(const std::string& scheme);
  // The desktop hands allowed links to the system's opener.
  void setOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }

 private:
  Log& log_;
  std::string storeScheme_ = "market";
  History opened_{kKeep};
  std::function<void(const std::string&)> opener_;
};

}  // namespace engine

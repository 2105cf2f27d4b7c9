// Analytics events, the game's named links and the link policy: only web, mail and store links open.
#include "platform/engine/Services.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.h"

namespace engine {

void Analytics::event(const std::string& name) {
  events_.push_back(name);
  if (sink_) sink_(name);
}

std::string AppInfo::link(const std::string& name) const {
  auto it = std::find_if(links.begin(), links.end(), [&](const auto& entry) { return entry.first == name; });
  return it == links.end() ? std::string() : it->second;
}

namespace {

// The scheme in lower case (schemes ignore case), or empty when the text before ':' is not a scheme.
std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  auto schemeChar = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
  if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
      !std::all_of(scheme.begin(), scheme.end(), schemeChar))
    return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

}  // namespace

bool Links::open(const std::string& url) {
  opened_.push_back(url);
  std::string scheme = schemeOf(url);
  // Only the scheme goes to the log: the rest of a link may carry a token or an address.
  if (scheme.empty()) {
    log_.info("Refused to open link without a scheme");
    return false;
  }
  std::string store = schemeOf(storeScheme_ + ":");
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != store) {
    log_.info("Refused to open link with scheme not allowed: " + scheme);
    return false;
  }
  if (opener_) opener_(url);
  return true;
}

}  // namespace engine

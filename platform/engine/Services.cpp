// Analytics events, the game's named links and the link policy: only web, mail and store links open.
#include "platform/engine/Services.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "platform/engine/Log.h"

namespace engine {

// Records analytics events and links, and passes them on to callbacks that may be unset.
// Links::open() takes the scheme of a link, compares it with the allowed ones, and reduces mail
// links to two fields before handing them over. setStoreScheme() chooses which store scheme passes
// that comparison. Without an opener an allowed link is still recorded and reported as opened.
void Analytics::event(const std::string& name) {
  events_.add(name);
  if (sink_) sink_(name);
}

std::string AppInfo::link(const std::string& name) const {
  // The first entry wins when a name occurs twice; an unknown name gives an empty string.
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
  // A scheme has to start with a letter, so "1a:x" gives an empty result although a digit may
  // follow later. The casts to unsigned char matter because the character functions are undefined
  // for negative values.
  if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
      !std::all_of(scheme.begin(), scheme.end(), schemeChar))
    return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

constexpr const char* kStoreSchemes[] = {"market", "itms-apps"};

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// "mailto:ADDRESS?subject=…&body=…" with every other field left out; `dropped` says whether any was.
std::string mailWithSubjectAndBody(const std::string& url, bool& dropped) {
  auto query = url.find('?');
  dropped = false;
  if (query == std::string::npos) return url;
  std::string out = url.substr(0, query);
  char sep = '?';
  // The views point into url, which isn't changed here; the result is built in a separate string.
  std::string_view rest(url);
  rest.remove_prefix(query + 1);
  while (!rest.empty()) {
    auto amp = rest.find('&');
    std::string_view field = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    // A field without '=' counts as a name as a whole, so a bare "subject" is kept.
    std::string_view name = field.substr(0, field.find('='));
    if (sameLetters(name, "subject") || sameLetters(name, "body")) {
      out += sep;
      out += field;
      // The first kept field follows '?' and later ones '&', whatever was left out between them:
      // "mailto:X?cc=Y&subject=A&body=B" becomes "mailto:X?subject=A&body=B" and sets dropped.
      sep = '&';
    } else if (!field.empty()) {
      dropped = true;
    }
  }
  return out;
}

}  // namespace

bool isStoreScheme(const std::string& scheme) {
  return std::any_of(std::begin(kStoreSchemes), std::end(kStoreSchemes),
                     [&](const char* s) { return scheme == s; });
}

bool isAppIdentifier(const std::string& identifier) {
  if (identifier.empty() || identifier.size() > 255) return false;
  // True at the start and after each dot, until a character of the label is seen. It rejects a
  // leading dot and "a..b" inside the loop, and "a." at the final return.
  bool labelEmpty = true;
  for (unsigned char c : identifier) {
    if (c == '.') {
      if (labelEmpty) return false;
      labelEmpty = true;
    } else if (std::isalnum(c) || c == '-' || c == '_') {
      labelEmpty = false;
    } else {
      return false;
    }
  }
  return !labelEmpty;
}

void Links::setStoreScheme(const std::string& scheme) {
  // The comparison is exact, so "Market" is refused although links themselves may use capitals.
  if (!isStoreScheme(scheme)) {
    log_.info("Refused the store scheme " + escapeControls(scheme) + ": not a store's scheme");
    return;
  }
  storeScheme_ = scheme;
}

bool Links::open(const std::string& url) {
  // Recorded before any check, so refused links appear in opened() too.
  opened_.add(url);
  std::string scheme = schemeOf(url);
  // Only the scheme goes to the log: the rest of a link may carry a token or an address.
  if (scheme.empty()) {
    log_.info("Refused to open link without a scheme");
    return false;
  }
  // The added ':' lets schemeOf() bring the store scheme into the same lower-case form as the
  // link's.
  std::string store = schemeOf(storeScheme_ + ":");
  if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != store) {
    log_.info("Refused to open link with scheme not allowed: " + scheme);
    return false;
  }
  if (scheme == "mailto") {
    bool dropped = false;
    std::string mail = mailWithSubjectAndBody(url, dropped);
    if (dropped) log_.info("Mail link opened without its fields other than subject and body");
    if (opener_) opener_(mail);
    return true;
  }
  if (opener_) opener_(url);
  return true;
}

}  // namespace engine

// In a browser a link opens in a new tab (a mail link in the mail app), from the page.
#include "platform/desktop/SystemOpener.h"

#include <emscripten.h>

namespace desktop {

bool openWithSystem(const std::string& url) {
  return EM_ASM_INT({ return Module.gameOpenLink(UTF8ToString($0)) ? 1 : 0; }, url.c_str()) != 0;
}

}  // namespace desktop

// Opening a link with the system's own handler (browser, mail client, store): xdg-open on the
// desktop, the page in a browser.
#pragma once

#include <string>

namespace desktop {

// On the desktop starts `xdg-open <url>` without a shell and without waiting for it; false when it
// could not start (in a browser: when the page refused to open it).
bool openWithSystem(const std::string& url);

}  // namespace desktop

// Opening a link with the desktop's own handler (browser, mail client, store).
#pragma once

#include <string>

namespace desktop {

// Starts `xdg-open <url>` without a shell and without waiting for it; false when it could not start.
bool openWithSystem(const std::string& url);

}  // namespace desktop

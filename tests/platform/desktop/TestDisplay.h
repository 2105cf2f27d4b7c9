// The private X display the window tests draw on: started per test, skipped with a reason where no
// X server can start, a failure on CI (CI set to anything but "false" or "0"), where they must run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/desktop/VirtualDisplay.h"

namespace desktoptest {

inline bool onCi() {
  const char* ci = std::getenv("CI");
  return ci && *ci && std::string_view(ci) != "false" && std::string_view(ci) != "0";
}

}  // namespace desktoptest

// In a test body or SetUp: sets `display` (a std::unique_ptr<desktop::VirtualDisplay>) or leaves the test.
#define REQUIRE_TEST_DISPLAY(display)                                                     \
  do {                                                                                    \
    std::string why_;                                                                     \
    (display) = desktop::VirtualDisplay::start(why_);                                     \
    if (!(display)) {                                                                     \
      if (desktoptest::onCi()) FAIL() << "the window tests must run on CI, but " << why_; \
      GTEST_SKIP() << "window tests skipped: " << why_;                                   \
    }                                                                                     \
  } while (0)

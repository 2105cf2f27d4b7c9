// The system opener hands the link over untouched, with no shell to interpret it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/desktop/SystemOpener.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace {

TEST(SystemOpener, PassesTheLinkAsOneArgumentWithoutAShell) {
  harness::TempDir dir;
  // A stand-in for xdg-open that records the arguments it was given, one per line.
  std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (dir / "seen.tmp").string()
                                  << "' && mv '" << (dir / "seen.tmp").string() << "' '"
                                  << (dir / "seen").string() << "'\n";
  ::chmod((dir / "xdg-open").c_str(), 0755);
  harness::EnvVar path("PATH", (dir.path().string() + ":/usr/bin:/bin").c_str());

  const std::string url = "https://example.com/?q=a b;touch pwned&x=$(id)'\"";
  ASSERT_TRUE(desktop::openWithSystem(url));
  // The opener is not waited for, so its record is polled for (bounded, not a timing check).
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "seen"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));

  std::ifstream in(dir / "seen");
  std::string seen{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(seen, url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

}  // namespace

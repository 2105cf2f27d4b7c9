// The game executable with and without its window: screenshots from the flag and from a script run
// in the window, and one clear line where a window cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "platform/desktop/TestDisplay.h"
#include "support/RunGame.h"
#include "support/TempDir.h"

namespace {

using harness::runGame;

bool isPng(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(8, '\0');
  in.read(head.data(), 8);
  return in && head == "\x89PNG\r\n\x1a\n";
}

TEST(GameExecutable, WithoutAWindowScreenshotsAreRefusedAndAFailedWindowSaysWhatToDo) {
  harness::TempDir dir;
  std::string data = " --data-dir '" + dir.path().string() + "'";
  EXPECT_EQ(
      runGame("--headless --screenshot '" + (dir / "x.png").string() + "'" + data),
      std::make_pair(2, std::string("game: --screenshot needs the game window and this run is headless\n")));

  // A display nobody serves: the window cannot open, and the one line says how to play anyway.
  auto [code, output] = runGame("--frames 2" + data, "DISPLAY=:987 WAYLAND_DISPLAY=");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  EXPECT_TRUE(output.starts_with("game: cannot open the game window")) << output;
  EXPECT_TRUE(output.ends_with("; run with --headless to play without a window\n")) << output;
}

TEST(GameExecutable, TheWindowSavesTheLastFrameForTheFlagAndForAScript) {
  std::unique_ptr<desktop::VirtualDisplay> display;
  REQUIRE_TEST_DISPLAY(display);
  harness::TempDir dir;
  std::string data = " --data-dir '" + dir.path().string() + "'";
  auto [code, output] =
      runGame("--frames 3 --size 640x360 --screenshot '" + (dir / "flag.png").string() + "'" + data);
  EXPECT_EQ(code, 0) << output;
  EXPECT_TRUE(isPng(dir / "flag.png"));

  std::ofstream(dir / "shot.script") << "expect scene Splash\nframes 2\nscreenshot "
                                     << (dir / "script.png").string() << "\n";
  std::tie(code, output) = runGame("--script '" + (dir / "shot.script").string() + "'" + data);
  EXPECT_EQ(code, 0) << output;
  EXPECT_TRUE(isPng(dir / "script.png"));
}

}  // namespace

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

// Without a sound card the window plays silently, and the system sound library's own lines stay out
// of the player's terminal.
TEST(GameExecutable, WithoutASoundCardTheSoundLibrarySaysNothing) {
  std::unique_ptr<desktop::VirtualDisplay> display;
  REQUIRE_TEST_DISPLAY(display);
  harness::TempDir dir;
  auto [code, output] = runGame("--frames 3 --data-dir '" + dir.path().string() + "'", "SDL_AUDIODRIVER=alsa");
  EXPECT_EQ(code, 0) << output;
  EXPECT_EQ(output.find("ALSA"), std::string::npos) << output;
}

// The window steps by real time: its recording carries each frame's step and audio-clock advance,
// so a headless replay of it ends on the state the window ended on.
TEST(GameExecutable, ARecordingMadeInTheWindowReplaysHeadlessToTheSameState) {
  std::unique_ptr<desktop::VirtualDisplay> display;
  REQUIRE_TEST_DISPLAY(display);
  harness::TempDir dir;
  std::ofstream(dir / "fight.script") << "wait 4.1\ntap Play\nframes 1\ntap mode1\nframes 1\ntap Mission0\n"
                                         "frames 1\ntap GoTOGameplay\nwait 3\nstick 0 1 1\nlook -20 5\n"
                                         "hold fire 0.5\nwait 1\n";
  std::string rec = (dir / "window.rec").string();
  auto [code, recorded] = runGame("--size 640x360 --script '" + (dir / "fight.script").string() + "' --record '" +
                                  rec + "' --data-dir '" + dir.path().string() + "'");
  ASSERT_EQ(code, 0) << recorded;
  auto [replayCode, replayed] = runGame("--headless --replay '" + rec + "'");
  EXPECT_EQ(replayCode, 0) << replayed;
  EXPECT_FALSE(harness::finalStateHash(recorded).empty()) << recorded;
  EXPECT_EQ(harness::finalStateHash(replayed), harness::finalStateHash(recorded)) << replayed;
}

}  // namespace

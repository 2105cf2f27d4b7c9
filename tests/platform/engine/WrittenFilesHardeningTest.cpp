// The files a run writes when asked to (recordings and screenshots), whatever is in their place: a
// full disk, a directory, a pipe nobody reads or a link is an error naming the file, never a hang,
// and a file written again holds only the new contents.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/PngFile.h"
#include "platform/engine/render/PngDecode.h"
#include "platform/replay/Recording.h"
#include "support/FullDisk.h"
#include "support/OddFiles.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 2×2 frame, as the window reads it.
const std::vector<unsigned char> kFrame(16, 90);

// What each writer says, empty when the file was written.
std::string record(const fs::path& file, int frames) {
  try {
    replay::RecordingWriter writer(file);
    writer.header(1, 2, 640, 360, {});
    for (int f = 1; f <= frames; ++f) writer.step({f, 1.0f / 60, {}});
    writer.end(frames, 3);
    return writer.ok() ? "" : "recording not written";
  } catch (const replay::RecordingError& e) {
    return e.what();
  }
}
std::string screenshot(const fs::path& file) { return desktop::writePng(file, 2, 2, kFrame); }

TEST(WrittenFiles, OddThingsInPlaceOfARecordingOrAScreenshotAreRefusedByName) {
  for (const harness::OddFile& c : harness::oddFiles("/dev/null")) {
    SCOPED_TRACE(c.what);
    harness::TempDir dir;
    c.make(dir / "run.rec");
    c.make(dir / "shot.png");
    std::string recorded = record(dir / "run.rec", 10), shot = screenshot(dir / "shot.png");
    EXPECT_EQ(recorded.rfind("recording " + (dir / "run.rec").string() + ": cannot be created (", 0), 0u)
        << recorded;
    EXPECT_EQ(shot.rfind("cannot write " + (dir / "shot.png").string() + ": ", 0), 0u) << shot;
  }
}

TEST(WrittenFiles, AFullDiskFailsTheWriteWithoutStoppingTheRun) {
  harness::TempDir dir;
  std::string recorded, shot;
  {
    harness::FullDisk full(64);
    recorded = record(dir / "run.rec", 2000);
    shot = screenshot(dir / "shot.png");
  }
  EXPECT_EQ(recorded, "recording not written");
  EXPECT_EQ(shot.rfind("cannot write " + (dir / "shot.png").string() + ": write: ", 0), 0u) << shot;
  EXPECT_LE(fs::file_size(dir / "run.rec"), 64u);
}

TEST(WrittenFiles, WritingAgainReplacesTheOldContents) {
  harness::TempDir dir;
  ASSERT_EQ(record(dir / "run.rec", 2000), "");
  ASSERT_EQ(record(dir / "run.rec", 3), "");
  replay::Recording r = replay::readRecording(dir / "run.rec");
  EXPECT_EQ(r.frames, 3);

  std::ofstream(dir / "shot.png", std::ios::binary) << std::string(100000, 'x');
  ASSERT_EQ(screenshot(dir / "shot.png"), "");
  std::string bytes = readFile(dir / "shot.png");
  engine::DecodedImage image;
  std::string error;
  ASSERT_TRUE(
      engine::decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image, error))
      << error;
  EXPECT_EQ(image.width, 2);
}

}  // namespace

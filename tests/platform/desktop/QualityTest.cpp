// The quality levels by name, and AUTO's steps down and back up as the frame times go.
#include <gtest/gtest.h>

#include "platform/desktop/Quality.h"

namespace {

using desktop::AutoQuality;
using desktop::Quality;

TEST(Quality, NamesReadBackAndStepRound) {
  for (Quality q : {Quality::Low, Quality::Medium, Quality::High, Quality::Auto})
    EXPECT_EQ(desktop::parseQuality(desktop::qualityName(q)), q);
  EXPECT_EQ(desktop::parseQuality("medium"), Quality::Medium);
  EXPECT_EQ(desktop::parseQuality("ultra"), std::nullopt);
  EXPECT_EQ(desktop::parseQuality(""), std::nullopt);
  EXPECT_EQ(desktop::nextQuality(Quality::Auto), Quality::Low);
  EXPECT_GE(desktop::qualitySettings(Quality::Low).renderScale, 0.67f);
  EXPECT_EQ(desktop::qualitySettings(Quality::Low).budget.shadowTaps, 1);
  EXPECT_EQ(desktop::qualitySettings(Quality::High).renderScale, 1.0f);
}

// `seconds` of frames each `frame` long; the level after them.
Quality play(AutoQuality& a, double seconds, double frame) {
  for (double t = 0; t < seconds; t += frame) a.frame(frame);
  return a.level();
}

TEST(Quality, AutoStepsDownWhileFramesAreSlowAndNotForTheFirstSecond) {
  AutoQuality a;
  EXPECT_EQ(play(a, 0.9, 0.3), Quality::High);  // a slow start, loading: not judged
  EXPECT_EQ(play(a, 2.5, 1.0 / 60), Quality::High);
  EXPECT_EQ(play(a, 4.1, 1.0 / 20), Quality::Medium);  // a whole two-second window slow
  EXPECT_EQ(play(a, 2.1, 1.0 / 20), Quality::Low);
  EXPECT_EQ(play(a, 10, 1.0 / 20), Quality::Low);
}

TEST(Quality, AutoHoldsBetweenItsThresholdsAndComesBackUpOnlyLater) {
  AutoQuality a;
  play(a, 3.1, 1.0 / 20);
  ASSERT_EQ(a.level(), Quality::Medium);
  EXPECT_EQ(play(a, 30, 1.0 / 40), Quality::Medium);  // neither slow nor fast: held
  AutoQuality b;
  play(b, 3.1, 1.0 / 20);
  // Fast again, but HIGH was left for being slow only seconds ago: not yet.
  EXPECT_EQ(play(b, 10, 1.0 / 60), Quality::Medium);
  EXPECT_EQ(play(b, 14, 1.0 / 60), Quality::High);
}

}  // namespace

// The engine's random draws: its own arithmetic on the generator, so every build of the game draws
// the same numbers from the same seed; even over the range, inside it at the edges.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/engine/Random.h"

using engine::Random;

TEST(Random, TheSameSeedDrawsTheseNumbersInEveryBuild) {
  Random r(7);
  const int wholes[] = {15, 50, 78, 46, 21, 28};
  for (int expected : wholes) EXPECT_EQ(r.rangeInt(0, 100), expected);
  const float reals[] = {0.668703675f, -0.695700169f, -0.350632668f, -0.189285398f};
  for (float expected : reals) EXPECT_EQ(r.range(-1, 1), expected);
  EXPECT_EQ(r.rangeInt(INT_MIN, INT_MAX), -1808848657);
}

TEST(Random, WholeNumbersCoverTheirRangeEvenlyAndLeaveOutTheTop) {
  Random r(3);
  int counts[6] = {};
  for (int i = 0; i < 60'000; ++i) {
    int v = r.rangeInt(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 3);
    ++counts[v + 3];
  }
  for (int c : counts) EXPECT_NEAR(c, 10'000, 600);
  for (int i = 0; i < 1000; ++i) {
    int v = r.rangeInt(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  EXPECT_EQ(r.rangeInt(5, 5), 5);
  EXPECT_EQ(r.rangeInt(5, 2), 5);
}

TEST(Random, RealsStayInsideTheirRangeEvenAcrossAllFloats) {
  Random r(5);
  double sum = 0;
  for (int i = 0; i < 20'000; ++i) {
    float v = r.value();
    ASSERT_TRUE(v >= 0 && v <= 1);
    sum += v;
    float wide = r.range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    ASSERT_TRUE(std::isfinite(wide));
    float narrow = r.range(1.0f, std::nextafter(1.0f, 2.0f));
    ASSERT_TRUE(narrow == 1.0f || narrow == std::nextafter(1.0f, 2.0f));
  }
  EXPECT_NEAR(sum / 20'000, 0.5, 0.01);
  EXPECT_EQ(r.range(2, 2), 2);
  EXPECT_EQ(r.range(1, 0), 1);
  EXPECT_EQ(r.range(0, std::nanf("")), 0);
}

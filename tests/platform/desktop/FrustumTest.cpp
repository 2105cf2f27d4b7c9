// What the view's planes let through: balls, and the shadows balls throw along a light.
#include <gtest/gtest.h>

#include "platform/desktop/Matrix.h"

namespace {

using engine::Quat;
using engine::Vec3;

// From the origin looking along +z, 60° high, 16:9, 0.1 to 100 m.
desktop::Frustum view() {
  return desktop::Frustum(desktop::perspective(60, 16.0f / 9.0f, 0.1f, 100) * desktop::viewMatrix({}, Quat{}));
}

TEST(Frustum, BallsInOrTouchingTheViewAreSeenOthersNot) {
  desktop::Frustum f = view();
  EXPECT_TRUE(f.sees({0, 0, 10}, 0.5f));
  EXPECT_TRUE(f.sees({0, 0, 100.4f}, 0.5f));   // touching the far plane
  EXPECT_FALSE(f.sees({0, 0, -2}, 0.5f));      // behind the eye
  EXPECT_FALSE(f.sees({40, 0, 10}, 1));        // off to the right
  EXPECT_FALSE(f.sees({0, 0, 120}, 1));        // past the far plane
}

TEST(Frustum, AShadowThrownIntoTheViewKeepsItsCasterAndOneThrownAwayDoesNot) {
  desktop::Frustum f = view();
  Vec3 down{0, -1, 0};
  // High above the view at 20 m: its shadow falls through it.
  EXPECT_FALSE(f.sees({0, 40, 20}, 1));
  EXPECT_TRUE(f.seesSwept({0, 40, 20}, 1, down, 60));
  // The same shadow, too short to reach it.
  EXPECT_FALSE(f.seesSwept({0, 40, 20}, 1, down, 20));
  // Off to the right, falling straight down beside the view.
  EXPECT_FALSE(f.seesSwept({40, 40, 10}, 1, down, 80));
  // What is seen is kept whatever way its shadow goes.
  EXPECT_TRUE(f.seesSwept({0, 0, 10}, 1, Vec3{1, 0, 0}, 50));
}

}  // namespace

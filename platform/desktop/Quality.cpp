// The quality levels and AUTO's choice among them.
#include "platform/desktop/Quality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace desktop {

namespace {
// Maps quality levels to names and draw settings, and lets AUTO pick a level from measured frame
// times. The enum's values serve as indexes, so kNames must keep its order, and a step up or down
// is plus or minus one. AutoQuality::frame collects the times, and judge changes the level once a
// window is over.
constexpr std::array<std::string_view, 4> kNames = {"LOW", "MEDIUM", "HIGH", "AUTO"};
}  // namespace

std::optional<Quality> parseQuality(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (upper == kNames[i]) return static_cast<Quality>(i);
  return std::nullopt;
}

std::string_view qualityName(Quality quality) { return kNames[static_cast<std::size_t>(quality) % kNames.size()]; }

Quality nextQuality(Quality quality) {
  return static_cast<Quality>((static_cast<std::size_t>(quality) + 1) % kNames.size());
}

QualitySettings qualitySettings(Quality quality) {
  switch (quality) {
    case Quality::Low:
      return {0.67f, {true, 1, 2, 1024}};
    case Quality::Medium:
      return {0.8f, {true, 1, 3, 2048}};
    case Quality::High:
    case Quality::Auto:
      break;
  }
  return {1.0f, {true, 4, SceneDrawer::kObjectLights, SceneDrawer::kShadowSize}};
}

Quality AutoQuality::frame(double seconds) {
  clock_ += std::max(seconds, 0.0);
  if (clock_ < kSettle) return level_;
  // Once the array is full, the window's later frames are left out of the median.
  if (count_ < samples_.size()) samples_[count_++] = static_cast<float>(seconds);
  if (clock_ - windowStart_ >= kWindow) judge();
  return level_;
}

void AutoQuality::judge() {
  auto middle = samples_.begin() + static_cast<std::ptrdiff_t>(count_ / 2);
  // Only the middle element is put in its place, which is enough for a median; one long hitch
  // barely moves it.
  std::nth_element(samples_.begin(), middle, samples_.begin() + static_cast<std::ptrdiff_t>(count_));
  double median = count_ ? *middle : 0;
  count_ = 0;
  windowStart_ = clock_;
  auto at = static_cast<std::size_t>(level_);
  if (median > kSlow) {
    fastWindows_ = 0;
    if (level_ != Quality::Low) {
      leftSlow_[at] = clock_;
      level_ = static_cast<Quality>(at - 1);
    }
    return;
  }
  // A window between the two limits keeps the level but breaks the fast streak.
  fastWindows_ = median < kFast ? fastWindows_ + 1 : 0;
  // HIGH left at 10 s is not tried again before 30 s. Checking for HIGH first keeps at + 1 inside
  // leftSlow_.
  if (fastWindows_ >= kFastWindows && level_ != Quality::High && clock_ - leftSlow_[at + 1] >= kRetry) {
    level_ = static_cast<Quality>(at + 1);
    fastWindows_ = 0;
  }
}

}  // namespace desktop

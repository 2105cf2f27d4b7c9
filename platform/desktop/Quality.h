// How much the window spends on a frame: LOW, MEDIUM and HIGH draw the scene at a smaller size (the
// UI always at the window's), with cheaper shadows and fewer lights a surface; AUTO lets the frame
// times choose among them. The player's choice is stored under "presenter.quality"; benches, tests,
// screenshots, scripts and recordings pin a level instead.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/desktop/SceneDrawer.h"

namespace desktop {

enum class Quality { Low, Medium, High, Auto };

inline constexpr const char* kQualityKey = "presenter.quality";

// "LOW", "MEDIUM", "HIGH", "AUTO" (any case); nullopt for anything else.
std::optional<Quality> parseQuality(std::string_view text);
std::string_view qualityName(Quality quality);
// The level after this one, round: LOW, MEDIUM, HIGH, AUTO, LOW…
Quality nextQuality(Quality quality);

// What a fixed level draws with (AUTO: as HIGH).
struct QualitySettings {
  float renderScale;  // of the window's size, each way, the scene is drawn at
  SceneDrawer::Budget budget;
};
QualitySettings qualitySettings(Quality quality);

// AUTO's choice among LOW, MEDIUM and HIGH from the time between shown frames: it starts at HIGH,
// steps down when the frames of a two-second window take longer than a 28 fps frame (at the median),
// and back up after three windows in a row faster than 50 fps, but not to a level it left for being
// slow in the last 20 seconds. The first second (loading, warming up) is not judged.
class AutoQuality {
 public:
  static constexpr double kWindow = 2, kSettle = 1, kSlow = 1.0 / 28, kFast = 1.0 / 50, kRetry = 20;
  static constexpr int kFastWindows = 3;

  // A frame that took `seconds` from the last one; the level to draw the next frame at.
  Quality frame(double seconds);
  Quality level() const { return level_; }

 private:
  void judge();

  Quality level_ = Quality::High;
  double clock_ = 0, windowStart_ = kSettle;
  double leftSlow_[3] = {-1e9, -1e9, -1e9};  // by level: when it was last left for being slow
  std::array<float, 512> samples_{};
  std::size_t count_ = 0;
  int fastWindows_ = 0;
};

}  // namespace desktop

// The 2D pass over the scene: every canvas's images, labels, buttons, sliders and input fields, the
// on-screen touch controls, visible ad banners, and the full-screen ad on show covering it all.
#pragma once

#include <filesystem>
#include <string>

#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/UiWalk.h"
#include "platform/engine/Engine.h"

namespace adsdk {
class BannerClient;
}

namespace desktop {

class UiDrawer {
 public:
  explicit UiDrawer(const std::filesystem::path& fontFile) : atlas_(fontFile) {}

  void draw(const engine::Engine& engine, int width, int height, QuadBatch& batch);

  // The close box of the ad on show: a press there closes it.
  static engine::ScreenRect adCloseBox(int width, int height);
  // Where a visible banner shows: its format's size at its anchor.
  static engine::ScreenRect bannerBox(const adsdk::BannerClient& banner, int width, int height);

 private:
  void element(const engine::Engine& engine, const UiElement& e, QuadBatch& batch);
  void adOverlay(const engine::Engine& engine, int width, int height, QuadBatch& batch);
  void box(const engine::ScreenRect& r, engine::Color color, QuadBatch& batch) const;

  GlyphAtlas atlas_;
  UiWalk walk_;
  std::string scratch_;  // a caret added to a field's text, the ad's caption: reused, not rebuilt
};

}  // namespace desktop

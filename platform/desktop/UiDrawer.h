// The 2D pass over the scene: every canvas's images (plain or pictures), labels, buttons, sliders and
// input fields, the crosshair and the scope's view, the on-screen touch controls (left out while the
// player uses keyboard and mouse), a hint of the keys, visible ad banners, and the full-screen ad on
// show covering it all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/desktop/GlyphAtlas.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/UiWalk.h"
#include "platform/engine/Component.h"

namespace adsdk {
class BannerClient;
}
namespace engine {
class Image;
class ScopeOverlay;
}
namespace kit {
class Crosshair;
}
namespace touch {
class MoveStick;
}

namespace desktop {

class UiDrawer {
 public:
  explicit UiDrawer(const std::filesystem::path& fontFile);
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;
  ~UiDrawer();

  struct Options {
    bool hideTouchControls = false;  // drawing only: the controls still work
    std::string_view hint;           // a line over the bottom of the screen; empty: none
    const engine::SceneObject* focus = nullptr;  // the button a controller has picked: outlined
  };
  // The window's pixels, and the layout the UI is placed in, stretched over them.
  struct Sizes {
    int width, height, layoutWidth, layoutHeight;
  };
  void draw(engine::Engine& engine, Sizes sizes, QuadBatch& batch, const Options& options);


  // The close box of the ad on show: a press there closes it.
  static engine::ScreenRect adCloseBox(int width, int height);
  // Where a visible banner shows: its format's size at its anchor.
  static engine::ScreenRect bannerBox(const adsdk::BannerClient& banner, int width, int height);

 private:
  void element(engine::Engine& engine, const UiElement& e, QuadBatch& batch);
  // Switches the batch to `texture` (0: the atlas), drawing what it held first.
  void useTexture(GLuint texture, bool picture, QuadBatch& batch);
  // The picture's texture, uploaded the first time; 0 when it doesn't load (logged once).
  GLuint sprite(engine::Engine& engine, const std::string& name);
  void scope(const engine::ScreenRect& screen, const engine::ScopeOverlay& overlay, QuadBatch& batch);
  void crosshair(const engine::ScreenRect& r, const kit::Crosshair& c, QuadBatch& batch);
  void moveStick(engine::Engine& engine, const touch::MoveStick& stick, const engine::Image* image,
                 QuadBatch& batch);
  void hint(std::string_view text, int width, QuadBatch& batch);
  void outline(const engine::ScreenRect& r, QuadBatch& batch);
  void adOverlay(const engine::Engine& engine, int width, int height, QuadBatch& batch);
  void box(const engine::ScreenRect& r, engine::Color color, QuadBatch& batch);
  void nineSlice(const engine::ScreenRect& r, float border, engine::Color color, QuadBatch& batch);
  void turned(const engine::ScreenRect& r, float roll, engine::Color color, QuadBatch& batch);
  void label(std::string_view text, const engine::UiFrame& frame, const TextStyle& style, QuadBatch& batch);

  GlyphAtlas atlas_;
  UiWalk walk_;
  Mat4 screen_;
  GLuint texture_ = 0;  // what the batch samples now; 0: the atlas
  GLuint lens_ = 0;     // the scope's round window
  int width_ = 1, height_ = 1;  // of the layout
  bool hideTouch_ = false;
  std::unordered_map<std::string, GLuint> sprites_;
  std::string scratch_;  // a caret added to a field's text, the ad's caption: reused, not rebuilt
};

}  // namespace desktop

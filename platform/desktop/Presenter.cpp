// The desktop frame: events in, engine step, scene and UI drawn off screen, shown in the window.
#include "platform/desktop/Presenter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/FrameTarget.h"
#include "platform/desktop/Host.h"
#include "platform/desktop/InputRouter.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/QuadBatch.h"
#include "platform/desktop/SceneDrawer.h"
#include "platform/desktop/UiDrawer.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/InputField.h"
#include "platform/engine/ui/QualityButton.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchControls.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace desktop {

#if defined(__SANITIZE_ADDRESS__)
// Allocations this thread makes while the object lives are left out of the leak report. The two
// calls must pair up, which the object's scope takes care of; without the sanitizer both do
// nothing.
Presenter::LeakCheckPause::LeakCheckPause() { __lsan_disable(); }
Presenter::LeakCheckPause::~LeakCheckPause() { __lsan_enable(); }
#else
Presenter::LeakCheckPause::LeakCheckPause() = default;
Presenter::LeakCheckPause::~LeakCheckPause() = default;
#endif

namespace {
// A stall (a dragged window, a debugger) is not played as one huge step.
constexpr double kLongestFrame = 0.1;
using Clock = std::chrono::steady_clock;
// Shown once, the first time the player takes to the keys where there are on-screen controls.
constexpr const char* kKeysHint =
    "WASD move \u00B7 mouse look \u00B7 click fire \u00B7 right click aim \u00B7 R reload \u00B7 Space jump "
    "\u00B7 C crouch \u00B7 G grenade \u00B7 Esc pause";
constexpr double kHintSeconds = 8;
}  // namespace

// Draws at the end of every engine frame, for runs that step the engine themselves.
class Presenter::FrameHook : public engine::EngineService {
 public:
  explicit FrameHook(Presenter* presenter) : presenter_(presenter) {}
  void endFrame(engine::Engine&) override {
    if (!presenter_) return;
    // Without input, keys, pointers and controllers do not reach the game, but closing, resizing
    // and losing focus are still handled.
    presenter_->pollEvents(false);
    presenter_->draw();
  }
  // Not owned. The engine owns the hook and can outlive the presenter, whose destructor sets this
  // to null so that later frames do nothing.
  Presenter* presenter_;
};

// The settings screen's quality control reaches the presenter through this.
class Presenter::QualityService : public engine::DrawQuality {
 public:
  explicit QualityService(Presenter* presenter) : presenter_(presenter) {}
  std::string_view level() const override { return presenter_ ? qualityName(presenter_->quality()) : "HIGH"; }
  void next() override {
    if (presenter_) presenter_->setQuality(nextQuality(presenter_->quality()));
  }
  Presenter* presenter_;
};

Presenter::Presenter(engine::Engine& engine, const PresenterOptions& options)
    : engine_(engine), window_(options.window) {
  pinned_ = options.quality.has_value();
  chosen_ = options.quality ? *options.quality
                            : parseQuality(engine_.settings().getString(kQualityKey)).value_or(Quality::Auto);
  level_ = chosen_ == Quality::Auto ? auto_.level() : chosen_;
  if (auto* offered = engine_.service<engine::DrawQuality>()) {
    // A presenter made before on this engine: its service is handed to this one.
    qualityService_ = static_cast<QualityService*>(offered);
    qualityService_->presenter_ = this;
  } else {
    qualityService_ = &static_cast<QualityService&>(
        engine_.addService<engine::DrawQuality>(std::make_unique<QualityService>(this)));
  }
  frame_ = std::make_unique<FrameTarget>();
  sceneFrame_ = std::make_unique<FrameTarget>();
  batch_ = std::make_unique<QuadBatch>();
  scene_ = std::make_unique<SceneDrawer>();
  ui_ = std::make_unique<UiDrawer>(options.font);
  input_ = std::make_unique<InputRouter>(engine_);
  // Controllers arrive as device events once the subsystem runs; without it the game plays on.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    hasControllers_ = true;
  else
    engine_.log().info(std::string("No game controllers (") + SDL_GetError() + ")");
  resized();
  if (options.audio) {
    std::string why;
    if (auto device = AudioDevice::open(why)) {
      if (auto* audio = engine::AudioSystem::of(engine_)) {
        audio->setMixer(std::move(device));
        hasSound_ = true;
      }
    } else {
      engine_.log().info("No sound device (" + why + "); the game runs silent");
    }
  }
}

Presenter::~Presenter() {
  if (hook_) hook_->presenter_ = nullptr;
  if (qualityService_) qualityService_->presenter_ = nullptr;
  // The device goes with the window: the engine plays on silently if it outlives the presenter.
  if (auto* audio = engine::AudioSystem::of(engine_); audio && hasSound_)
    audio->setMixer(std::make_unique<engine::SilentMixer>());
  if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  input_.reset();  // closes its controllers first
  if (hasControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Presenter::resized() {
  int w = 1, h = 1, pw = 1, ph = 1;
  window_.size(w, h);
  window_.drawableSize(pw, ph);
  width_ = std::max(1, pw);
  height_ = std::max(1, ph);
  frame_->resize(width_, height_);
  // A window larger than the screens' layout lays them out in its own pixels.
  using Screen = engine::UiScreen;
  // One scale serves both axes, and the tighter one decides. A drawable half the default width but
  // of full default height gives 0.5: the layout is then the default width and twice the default
  // height.
  uiScale_ = std::min({1.0f, static_cast<float>(width_) / Screen::kDefaultWidth,
                       static_cast<float>(height_) / Screen::kDefaultHeight});
  uiWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) / uiScale_)));
  uiHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) / uiScale_)));
  Screen::of(engine_).setSize(uiWidth_, uiHeight_);
  // Input gets the layout's size, not the drawable's, so that pointer positions come out in the
  // units the UI is laid out in.
  input_->setSizes(uiWidth_, uiHeight_, w, h);
}

void Presenter::flushSettings() { engine_.settings().flush(); }

void Presenter::setQuality(Quality level) {
  chosen_ = level;
  level_ = level == Quality::Auto ? auto_.level() : level;
  if (!pinned_) engine_.settings().setString(kQualityKey, std::string(qualityName(level)));
}

void Presenter::pollEvents(bool withInput) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        flushSettings();
        engine_.quit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_TERMINATING:
        flushSettings();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_->releaseAll();
            flushSettings();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            flushSettings();
            break;
          case SDL_WINDOWEVENT_HIDDEN:
            // A browser tab in the background.
            hidden_ = true;
            standStill(true);
            break;
          case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            standStill(false);
            break;
          default:
            break;
        }
        break;
      default:
        if (withInput) input_->handle(e);
        break;
    }
  }
  if (withInput) input_->tick();
  applyCursorAndTyping();
}

void Presenter::applyCursorAndTyping() {
  const touch::TouchControls* controls = touch::controls(engine_);
  bool focused = (SDL_GetWindowFlags(window_.sdl()) & SDL_WINDOW_INPUT_FOCUS) != 0;
  bool relative = controls && controls->cursorLocked() && focused && host::pointerIsMouse();
  if (relative != relativeMouse_) {
    SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
    relativeMouse_ = relative;
  }
  SDL_ShowCursor(!relative && (!controls || controls->cursorVisible()) ? SDL_ENABLE : SDL_DISABLE);
  const engine::InputField* field = engine::UiScreen::of(engine_).focusedField();
  bool typing = field != nullptr;
  if (typing != typing_) {
    host::setTyping(typing, field ? field->text : std::string());
    typing_ = typing;
  }
}

void Presenter::draw() {
  if (closed_) return;
  batch_->resetStats();
  QualitySettings level = qualitySettings(level_);
  scene_->setBudget(level.budget);
  int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * level.renderScale)));
  int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * level.renderScale)));
  if (sceneWidth < width_ || sceneHeight < height_) {
    // Drawn small and stretched over the window's frame, the UI then drawn sharp over it.
    sceneFrame_->resize(sceneWidth, sceneHeight);
    sceneFrame_->bind();
    scene_->draw(engine_, sceneWidth, sceneHeight, *batch_);
    sceneFrame_->stretchOnto(*frame_);
  } else {
    frame_->bind();
    scene_->draw(engine_, width_, height_, *batch_);
  }
  UiDrawer::Options ui;
  ui.hideTouchControls = touchControlsHidden();
  double now = engine_.time().unscaledTime;
  if (ui.hideTouchControls && !hintShown_ && engine_.findFirst<touch::TouchButton>()) {
    hintShown_ = true;
    hintUntil_ = now + kHintSeconds;
  }
  if (now < hintUntil_) ui.hint = kKeysHint;
  ui.focus = input_->focus();
  ui_->draw(engine_, {width_, height_, uiWidth_, uiHeight_}, *batch_, ui);
  stats_ = scene_->stats();
  stats_ += batch_->stats();
  frame_->showOnWindow();
  window_.swap();
  drawn_ = true;
}

bool Presenter::touchControlsHidden() const { return input_->usingKeys(); }

bool Presenter::frame() {
  if (!drawn_) {
    // The first frame shows what the game started on; time is counted from it.
    draw();
    lastFrame_ = Clock::now();
    return !closed_ && !engine_.quitRequested();
  }
  pollEvents(!upright_);
  if (closed_ || engine_.quitRequested()) return false;
  if (bool upright = !host::playable(); upright != upright_) {
    // A phone turned upright, where the page asks to turn it back: what a finger held is let go.
    upright_ = upright;
    standStill(upright);
  }
  Clock::time_point now = Clock::now();
  double took = std::chrono::duration<double>(now - lastFrame_).count();
  double seconds = std::min(took, kLongestFrame);
  lastFrame_ = now;
  if (hidden_) return true;
  if (upright_) {
    draw();  // the game stands still behind the page's request to turn the phone
    return true;
  }
  // AUTO judges the time between shown frames, before the long ones are cut short.
  if (chosen_ == Quality::Auto) level_ = auto_.frame(took);
  engine_.step(static_cast<float>(seconds));
  draw();
  return !closed_ && !engine_.quitRequested();
}

void Presenter::standStill(bool still) {
  if (still) {
    // Until the game can be played again it stands still, with every finger and key let go (their
    // releases may never arrive) and the progress kept.
    input_->releaseAll();
    flushSettings();
  } else {
    // Time starts again from here: the stretch away is neither played nor judged.
    lastFrame_ = Clock::now();
  }
}

void Presenter::drawEveryFrame() {
  // A second call must not add another hook, or each frame would be polled and drawn twice.
  if (hook_) return;
  hook_ = &engine_.addService(std::make_unique<FrameHook>(this));
}

void Presenter::setTitle(const std::string& title) { SDL_SetWindowTitle(window_.sdl(), title.c_str()); }

void Presenter::readFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
  frame_->read(rgba);
  width = frame_->width();
  height = frame_->height();
}

// Returns an error text, empty when saved. It reads the off-screen target, which holds the last
// drawn frame, so it needs at least one completed draw().
std::string Presenter::screenshot(const std::filesystem::path& file) const {
  if (!drawn_) return "no frame has been drawn yet";
  std::vector<unsigned char> rgba;
  int w = 0, h = 0;
  readFrame(rgba, w, h);
  return writePng(file, w, h, rgba);
}

}  // namespace desktop

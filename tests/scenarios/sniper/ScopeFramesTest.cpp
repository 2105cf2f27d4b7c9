// Every sniper mission as the scope shows it at its start, drawn in the window: each target stands
// out from what is behind it, and from the nearest person to spare, by what the pixels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "game/Setup.h"
#include "game/sniper/MissionFlow.h"
#include "game/sniper/Targets.h"
#include "platform/desktop/Presenter.h"
#include "platform/desktop/TestDisplay.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/script/ScriptRunner.h"
#include "support/Harness.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The smallest differences the missions must keep, as the frames measure them.
constexpr float kMinColourDifference = 40;  // CIE76 ΔE between a target's jacket and the nearest spared one's
constexpr float kMinLightness = 15;         // CIE L* between a target's jacket and the ring round its body
constexpr float kAimFov = 10;               // the zoom the scope aims at

struct Look {
  float r = 0, g = 0, b = 0;
  int pixels = 0;
};

float linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// CIE L*a*b* of an sRGB colour (D65 white).
std::array<float, 3> lab(const Look& l) {
  float r = linear(l.r), g = linear(l.g), b = linear(l.b);
  float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.9505f, y = 0.2126f * r + 0.7152f * g + 0.0722f * b,
        z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.089f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float colourDifference(const Look& a, const Look& b) {
  auto p = lab(a), q = lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Where a person is in a frame: the pixels that are its own, and two regions of the screen round it.
struct Figure {
  int left = 0, bottom = 0, right = -1, top = -1;  // the whole body, feet to the top of the head
  int jacketLeft = 0, jacketBottom = 0, jacketRight = -1, jacketTop = -1;  // the chest, hips to neck
};

class ScopeFrames : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_TEST_DISPLAY(display_); }

  // The person as the scope shows it from the mission's start, aimed at its chest: drawn with and
  // without its models (its lights stay on), the pixels that change are its own. SCOPE_FRAMES_OUT=DIR
  // keeps each frame as DIR/NAME.png, to look at. Its jacket is the
  // mean of its own pixels over its chest; what is behind it, the mean of a ring of the pixels round
  // its body that are not its own.
  std::pair<Look, Look> seen(engine::SceneObject& person, Vec3 eye) {
    engine::Camera* cam = engine::Camera::main(h.engine());
    engine::SceneObject* chest = person.findChild("Hips");
    for (const char* joint : {"Spine", "Chest"}) chest = chest ? chest->findChild(joint) : nullptr;
    Vec3 at = chest ? chest->transform.position() : person.transform.position() + Vec3{0, 1.2f, 0};
    cam->fieldOfView = kAimFov;
    cam->object().transform.setPosition(eye);
    cam->object().transform.setRotation(engine::Quat::lookRotation((at - eye).normalized()));
    std::vector<unsigned char> with, without;
    int w = 0, ht = 0;
    window->draw();
    window->readFrame(with, w, ht);
    if (const char* dir = std::getenv("SCOPE_FRAMES_OUT"))
      window->screenshot(std::filesystem::path(dir) / (person.name + ".png"));
    std::vector<engine::MeshRenderer*> models;
    person.getAllInChildren(models);
    for (auto* m : models) m->setEnabled(false);
    window->draw();
    window->readFrame(without, w, ht);
    for (auto* m : models) m->setEnabled(true);
    Figure f = figure(person, *cam, at, w, ht);
    auto own = [&](int x, int y) {
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(with[i + c] - without[i + c]));
      return most >= 8;
    };
    auto add = [&](Look& l, int x, int y) {
      std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
      l.r += with[i] / 255.0f, l.g += with[i + 1] / 255.0f, l.b += with[i + 2] / 255.0f;
      ++l.pixels;
    };
    Look jacket, ring;
    int margin = std::max(4, (f.top - f.bottom) / 6);
    for (int y = std::max(0, f.bottom - margin); y <= std::min(ht - 1, f.top + margin); ++y)
      for (int x = std::max(0, f.left - margin); x <= std::min(w - 1, f.right + margin); ++x) {
        bool inJacket = x >= f.jacketLeft && x <= f.jacketRight && y >= f.jacketBottom && y <= f.jacketTop;
        if (own(x, y)) {
          if (inJacket) add(jacket, x, y);
          continue;
        }
        // Off the body's edge by a few pixels, so the blend of the two at its outline counts for neither.
        bool nearEdge = false;
        for (int dy = -2; dy <= 2 && !nearEdge; ++dy)
          for (int dx = -2; dx <= 2 && !nearEdge; ++dx) {
            int nx = x + dx, ny = y + dy;
            nearEdge = nx >= 0 && ny >= 0 && nx < w && ny < ht && own(nx, ny);
          }
        bool inside = x >= f.left && x <= f.right && y >= f.bottom && y <= f.top;
        if (!nearEdge && !inside) add(ring, x, y);
      }
    for (Look* l : {&jacket, &ring})
      if (l->pixels > 0) l->r /= l->pixels, l->g /= l->pixels, l->b /= l->pixels;
    return {jacket, ring};
  }

  // The person's body and chest on the screen, from its joints.
  static Figure figure(engine::SceneObject& person, const engine::Camera& cam, Vec3 chest, int w, int ht) {
    Vec2 size{static_cast<float>(w), static_cast<float>(ht)};
    auto screen = [&](Vec3 p) { return cam.worldToScreen(p, size).value_or(Vec2{size.x / 2, size.y / 2}); };
    Vec3 feet = person.transform.position();
    engine::SceneObject* hips = person.findChild("Hips");
    Vec3 hip = hips ? hips->transform.position() : feet + Vec3{0, 0.95f, 0};
    Vec3 up = hips ? hips->transform.up() : Vec3::up();
    Vec3 side = cam.object().transform.right() * 0.2f;
    Vec2 c = screen(chest), s = screen(chest + side), low = screen(hip + up * 0.1f),
         high = screen(hip + up * 0.55f);
    Vec2 top = screen(hip + up * 0.85f), bottom = screen(feet);
    float half = std::abs(s.x - c.x);
    Figure f;
    f.jacketLeft = static_cast<int>(c.x - half), f.jacketRight = static_cast<int>(c.x + half);
    f.jacketBottom = static_cast<int>(std::min(low.y, high.y)),
    f.jacketTop = static_cast<int>(std::max(low.y, high.y));
    f.left = static_cast<int>(c.x - 2.2f * half), f.right = static_cast<int>(c.x + 2.2f * half);
    f.bottom = static_cast<int>(std::min(bottom.y, top.y)),
    f.top = static_cast<int>(std::max(bottom.y, top.y));
    return f;
  }

  std::unique_ptr<desktop::VirtualDisplay> display_;
  harness::Harness h;
  std::unique_ptr<desktop::Presenter> window;
};

// The people of a mission root as its play starts: each animated body, a target's or one to spare. A
// group the mission shows only once its play starts (the last mission's, after its intercept) is
// shown, and the mission's own words over the view are not; a person the mission brings on later (the
// getaway's man with the case) is not.
void peopleOf(engine::SceneObject& root, std::vector<engine::SceneObject*>& targets,
              std::vector<engine::SceneObject*>& spared) {
  for (engine::SceneObject* c : root.transform.children()) {
    if (!c->activeSelf() && !c->get<engine::Animator>() && c->getInChildren<engine::Animator>(true))
      c->setActive(true);
    if (c->get<engine::Canvas>()) c->setActive(false);  // the view, not the words over it
  }
  std::vector<engine::Animator*> bodies;
  root.getAllInChildren(bodies, true);
  for (engine::Animator* a : bodies) {
    engine::SceneObject& o = a->object();
    if (!o.activeInHierarchy()) continue;
    if (o.getInChildren<game::enemyHealth>())
      targets.push_back(&o);
    else if (o.getInChildren<game::innocent>() || o.getInChildren<game::police>())
      spared.push_back(&o);
  }
}

TEST_F(ScopeFrames, EveryTargetStandsOutFromWhatIsBehindItAndFromThoseToSpare) {
  game::setUpEngine(h.engine(), std::filesystem::path(GAME_SOURCE_DIR) / "content");
  desktop::PresenterOptions o;
  o.window.vsync = false;
  o.window.width = 640;  // a phone's scope at a glance: a person stands about 80 pixels tall
  o.window.height = 360;
  o.audio = false;
  window = std::make_unique<desktop::Presenter>(h.engine(), o);
  game::startFirstScene(h.engine());
  std::ostringstream err;
  ASSERT_EQ(script::runScript(h.engine(), "load NightSniper\nwait 0.3", err), 0) << err.str();
  h.engine().find("HUD")->setActive(false);
  auto* manager = h.engine().findFirst<game::gamePlayManager>();
  ASSERT_NE(manager, nullptr);

  for (std::size_t i = 0; i < manager->levelTrue.size(); ++i) {
    SCOPED_TRACE("mission " + std::to_string(i + 1));
    for (std::size_t k = 0; k < manager->levelTrue.size(); ++k) manager->levelTrue[k]->setActive(k == i);
    h.frames(2);
    Vec3 eye = manager->playerPositions[i]->transform.position() + Vec3{0, 1.6f, 0};
    std::vector<engine::SceneObject*> targets, spared;
    peopleOf(*manager->levelTrue[i], targets, spared);
    h.frames(1);
    ASSERT_FALSE(targets.empty());
    float leastLightness = 100, leastDifference = 1000;
    for (engine::SceneObject* t : targets) {
      auto [mine, behind] = seen(*t, eye);
      ASSERT_GE(mine.pixels, 20) << t->name << " hardly shows";
      float lightness = std::abs(lab(mine)[0] - lab(behind)[0]);
      leastLightness = std::min(leastLightness, lightness);
      EXPECT_GE(lightness, kMinLightness) << t->name << " against what is behind it";
      auto nearest = std::min_element(spared.begin(), spared.end(), [&](auto* a, auto* b) {
        return engine::distance(a->transform.position(), t->transform.position()) <
               engine::distance(b->transform.position(), t->transform.position());
      });
      if (nearest == spared.end()) continue;
      Look other = seen(**nearest, eye).first;
      if (other.pixels < 20) continue;  // out of the scope's sight from here: nothing to mistake
      float difference = colourDifference(mine, other);
      leastDifference = std::min(leastDifference, difference);
      EXPECT_GE(difference, kMinColourDifference) << t->name << " against " << (*nearest)->name;
    }
    std::cout << "mission " << i + 1 << ": least lightness contrast " << leastLightness;
    if (leastDifference < 1000) std::cout << ", least colour difference " << leastDifference;
    std::cout << "\n";
  }
}

}  // namespace

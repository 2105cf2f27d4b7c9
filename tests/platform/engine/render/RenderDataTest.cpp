// Drawable data: the main camera look-up, particle emission and the colours shapes are drawn with.
#include <gtest/gtest.h>

#include <limits>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/ShapeRenderer.h"
#include "support/Harness.h"

using namespace engine;

// Checks what the renderer reads each frame: which camera is in charge and where it puts a world
// point, how many particles an emitter has let out, and the colours a shape ends up with. Each
// test builds its own engine through a harness, sets public fields on components and then either
// queries them directly or steps frames. The particle tests depend on the harness's fixed step of
// 0.1 s, since their expected counts are sums over frames. Those counts are running totals, so
// each block's figure builds on the one before.
TEST(Cameras, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  harness::Harness h;
  EXPECT_EQ(Camera::main(h.engine()), nullptr);
  auto camera = [&](const char* name, const char* tag) -> Camera& {
    SceneObject& o = h.engine().createObject(name);
    o.tag = tag;
    return o.add<Camera>();
  };
  camera("Untagged", "Untagged");
  // A camera drops out in two separate ways, by its own enabled flag here and by its object's
  // active flag on the next line.
  camera("Disabled", "MainCamera").setEnabled(false);
  camera("Hidden", "MainCamera").object().setActive(false);
  EXPECT_EQ(Camera::main(h.engine()), nullptr);
  Camera& scope = camera("Scope", "MainCamera");
  camera("Later", "MainCamera");
  EXPECT_EQ(Camera::main(h.engine()), &scope);
  // No frame passes between these look-ups, so an answer kept from the last one still has to give
  // way once its camera's object goes inactive.
  scope.object().setActive(false);
  EXPECT_EQ(Camera::main(h.engine())->object().name, "Later");
  h.engine().destroy(Camera::main(h.engine())->object());
  h.frames(1);
  EXPECT_EQ(Camera::main(h.engine()), nullptr);
}

// The answer is kept for the frame: an engine made where a gone one stood never gets the gone one's.
TEST(Cameras, MainOfAFreshEngineIsItsOwn) {
  // The engine with a camera goes first, so an answer left over from it would show up as non-null
  // in the second one, which has none.
  for (bool withCamera : {true, false}) {
    harness::Harness h;
    if (withCamera) {
      SceneObject& o = h.engine().createObject("Eye");
      o.tag = "MainCamera";
      o.add<Camera>();
    }
    EXPECT_EQ(Camera::main(h.engine()) != nullptr, withCamera);
  }
}

TEST(Cameras, ProjectAsThePresenterDrawsAndNothingBehindThem) {
  harness::Harness h;
  SceneObject& o = h.engine().createObject("Camera");
  o.transform.setPosition({1, 2, 3});
  o.transform.setEulerAngles({0, 90, 0});  // looking along +x
  Camera& cam = o.add<Camera>();
  cam.fieldOfView = 90;
  Vec2 screen{1280, 720};
  auto at = [&](Vec3 p) { return cam.worldToScreen(p, screen); };
  ASSERT_TRUE(at({11, 2, 3}));
  // A point 10 straight ahead lands in the middle of the 1280 x 720 screen.
  EXPECT_NEAR(at({11, 2, 3})->x, 640, 1e-3f);
  EXPECT_NEAR(at({11, 2, 3})->y, 360, 1e-3f);
  // At 45 degrees up, the top edge; as far aside, the width over the height nearer the middle.
  EXPECT_NEAR(at({11, 12, 3})->y, 720, 1e-2f);
  // Looking along +x, the right-hand side is -z, so this point is 10 ahead and 10 to the right.
  // With a 90 degree vertical view that is 10 / 10 of the half height, 360 pixels, right of the
  // middle.
  EXPECT_NEAR(at({11, 2, -7})->x, 640 + 360, 1e-2f);
  EXPECT_FALSE(at({-9, 2, 3}));
}

TEST(Particles, EmitCountsEmissionRateCapAndLifetime) {
  harness::Harness h{0.1f};
  SceneObject& o = h.engine().createObject("Sparks");
  o.transform.setPosition({1, 2, 3});
  auto& p = o.add<ParticleSystem>();
  p.stop();  // it played on awake
  // Four frames of 0.1 s pass this lifetime and three do not, which keeps the check below clear of
  // rounding at a frame boundary.
  p.startLifetime = 0.35f;
  p.maxParticles = 8;

  p.emit(5);
  EXPECT_EQ(p.emittedCount(), 5);
  EXPECT_EQ(p.particles().size(), 5u);
  for (const auto& q : p.particles()) {
    EXPECT_EQ(q.position, (Vec3{1, 2, 3}));
    EXPECT_GT(dot(q.velocity, o.transform.forward()), 0.0f);
  }
  p.emit(5);  // only three fit
  EXPECT_EQ(p.emittedCount(), 8);
  p.emit(-3);
  EXPECT_EQ(p.emittedCount(), 8);
  h.frames(4);  // they live out their lifetime
  EXPECT_TRUE(p.particles().empty());

  // 20 more on top of the 8 make 28. The cap of 8 stays out of it, because at 10 a second and 0.35
  // s of life only about four are alive at once.
  p.emissionRate = 10;
  p.play();
  h.frames(20);  // 2 s at 10 a second
  EXPECT_EQ(p.emittedCount(), 28);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  h.frames(5);
  EXPECT_EQ(p.emittedCount(), 28);

  // Without looping, emission ends by itself after 0.5 s although a whole second is stepped: 5
  // more particles, 33 in total.
  p.loop = false;
  p.duration = 0.5f;
  p.play();
  h.frames(10);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.emittedCount(), 33);
}

// An endless rate fills the cap each frame, and a paused frame in between leaves it able to go on.
TEST(Particles, AnEndlessRateThroughAPauseStillEmitsUpToTheCap) {
  harness::Harness h{0.1f};
  auto& p = h.engine().createObject("Smoke").add<ParticleSystem>();
  p.maxParticles = 6;
  p.startLifetime = 0.05f;
  // Over a paused frame this rate is multiplied by a step of zero, which gives NaN; carried on
  // into later frames, it would spoil their counts. The lifetime is shorter than a frame, so both
  // running frames can fill the cap anew: 2 x 6 = 12.
  p.emissionRate = std::numeric_limits<float>::infinity();
  h.engine().time().timeScale = 0;
  h.frames(2);
  h.engine().time().timeScale = 1;
  h.frames(2);
  EXPECT_EQ(p.emittedCount(), 12);
}

TEST(Particles, PlayOnAwakeStartsThemWithTheirObject) {
  harness::Harness h{0.1f};
  SceneObject& o = h.engine().createObject("Smoke");
  // Deactivated before the component is added, so that adding it does not count as waking up.
  o.setActive(false);
  auto& p = o.add<ParticleSystem>();
  EXPECT_FALSE(p.isPlaying());
  o.setActive(true);
  EXPECT_TRUE(p.isPlaying());
}

TEST(ShapeRenderers, DrawWithTheFirstMaterialsColourTimesItsTint) {
  harness::Harness h;
  auto& r = h.engine().createObject("Crate").add<ShapeRenderer>();
  r.color = {0.5f, 0.5f, 0.5f, 1};
  EXPECT_EQ(r.drawColor(), r.color);
  r.material().setColor("_TintColor", {1, 0.5f, 0, 0.5f});
  EXPECT_EQ(r.drawColor(), (Color{0.5f, 0.25f, 0, 0.5f}));
  // The material's own colour takes the place of the renderer's grey instead of multiplying it;
  // otherwise the green below would come out as 0.5.
  r.material().setColor("_Color", {1, 1, 1, 1});
  r.material().setColor("_TintColor", {0, 1, 0, 1});
  EXPECT_EQ(r.drawColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(r.materials.size(), 1u);
  EXPECT_FALSE(r.material().hasColor("_EmissionColor"));
  EXPECT_EQ(r.material().getColor("_EmissionColor"), Color{});
}

TEST(ShapeRenderers, GlowWithTheirEmissionFadedAsTheyFade) {
  harness::Harness h;
  auto& r = h.engine().createObject("Flash").add<ShapeRenderer>();
  EXPECT_EQ(r.emission(), (Color{0, 0, 0, 0}));
  r.material().setColor("_EmissionColor", {1, 0.8f, 0.4f, 1});
  r.material().setColor("_TintColor", {1, 1, 1, 0.5f});
  // Red, green and blue are scaled by the tint's alpha of 0.5, so 0.8 becomes 0.4, while the
  // emission's own alpha stays 1.
  EXPECT_EQ(r.emission(), (Color{0.5f, 0.4f, 0.2f, 1}));
}

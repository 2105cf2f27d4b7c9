// A shot on a shipped map shows what a shooter's shot shows: sparks where it strikes, a bullet mark
// lying flat on the struck surface and a tracer streak from the muzzle to the impact that fades and
// goes back to the pool.
#include <gtest/gtest.h>

#include "game/weapon/TracerStreak.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kit/ImpactEffects.h"
#include "scenarios/ScenarioHarness.h"

namespace {

engine::SceneObject* activeNamed(engine::Engine& e, const std::string& name) {
  for (engine::SceneObject* o : e.allObjects())
    if (o->name == name && o->activeInHierarchy()) return o;
  return nullptr;
}

TEST(ShotEffects, AShotAtTheGroundLeavesSparksAFlatMarkAndAFadingTracer) {
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run("set ShowcutScene 1\nset Level 0\nset Mode 1\nset SelectedGunIndex 15\n"
                     "load Smokefactory\nwait 0.5\nlook 0 -130\nwait 0.5\npress fire\n"),
            0)
      << game.errors();
  engine::Engine& e = game.engine();
  auto* effects = e.findFirst<kit::ImpactEffects>();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->surfaceCount, 1);
  EXPECT_EQ(effects->markCount, 1);
  EXPECT_EQ(effects->tracerCount, 1);

  engine::SceneObject* mark = activeNamed(e, "Bullet Mark");
  ASSERT_NE(mark, nullptr);
  EXPECT_NE(mark->get<engine::MeshRenderer>(), nullptr);
  EXPECT_LT(mark->transform.forward().y, -0.99f);  // flat on the ground, facing up out of it
  EXPECT_LT(mark->transform.position().y, 0.05f);

  engine::SceneObject* tracer = activeNamed(e, "Tracer");
  ASSERT_NE(tracer, nullptr);
  EXPECT_GE(tracer->get<game::TracerStreak>()->age(), 0);
  // Its pieces run from near the eye to the mark, each wider than the one before it.
  engine::Vec3 eye = engine::Camera::main(e)->transform().position();
  const auto& pieces = tracer->transform.children();
  ASSERT_EQ(pieces.size(), 5u);
  auto end = [](const engine::SceneObject& piece, float side) {
    return piece.transform.position() + piece.transform.up() * (piece.transform.lossyScale().y * 0.5f * side);
  };
  float lastWidth = 0;
  for (engine::SceneObject* piece : pieces) {
    EXPECT_GT(piece->transform.lossyScale().x, lastWidth);
    lastWidth = piece->transform.lossyScale().x;
  }
  EXPECT_LT(engine::distance(end(*pieces.front(), -1), eye), 1.5f);
  EXPECT_LT(engine::distance(end(*pieces.back(), 1), mark->transform.position()), 0.1f);

  ASSERT_EQ(game.run("wait 0.2\n"), 0) << game.errors();
  EXPECT_EQ(activeNamed(e, "Tracer"), nullptr);  // faded and back in the pool
  EXPECT_NE(activeNamed(e, "Bullet Mark"), nullptr);
}

}  // namespace

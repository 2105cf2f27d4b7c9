// Clips on a character: the rules pick them from the game's parameters, they fade, pose the joint
// objects (and so the hit boxes and the drawn skin), and move the character by root motion.
#include <gtest/gtest.h>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/render/MeshRenderer.h"
#include "support/Harness.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = std::filesystem::path(GAME_SOURCE_DIR) / "content";

struct Character {
  explicit Character(harness::Harness& h) {
    addArt(h.engine(), kContent);
    root = &h.engine().createObject("Soldier");
    renderer = &root->add<MeshRenderer>();
    renderer->model = "models/soldier.glb";
    const Model& m = *renderer->loaded();
    // The joint objects a character template carries, at the model's rest pose.
    std::vector<SceneObject*> made(m.nodes.size(), nullptr);
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
      const ModelNode& n = m.nodes[i];
      if (n.name == "Root" || n.mesh >= 0) continue;
      SceneObject* parent = n.parent >= 0 && made[static_cast<std::size_t>(n.parent)] ? made[static_cast<std::size_t>(n.parent)] : root;
      made[i] = &h.engine().createObject(n.name, parent);
      made[i]->transform.setLocalPosition(n.position);
    }
    animator = &root->add<Animator>();
    auto rule = [](const char* when, const char* clip, int priority, bool loop = true) {
      ClipRule r;
      r.when = when;
      r.clip = clip;
      r.priority = priority;
      r.loop = loop;
      return r;
    };
    animator->clips = {rule("", "idle", 0), rule("walk", "walk", 1), rule("Fire", "fire", 3, false),
                       rule("dead", "dead", 10, false)};
  }
  Vec3 head() const { return root->findChild("Head")->transform.position(); }

  SceneObject* root;
  MeshRenderer* renderer;
  Animator* animator;
};

}  // namespace

TEST(Clips, TheSkinAtRestDrawsEveryVertexWhereTheModelHasIt) {
  harness::Harness h;
  Character c(h);
  c.root->transform.setPosition({3, 0, 2});
  const Model& m = *c.renderer->loaded();
  ASSERT_EQ(m.skins.size(), 1u);
  EXPECT_EQ(m.skins[0].joints.size(), 17u);
  const std::vector<Mat4>& joints = c.renderer->jointMatrices(0);
  int body = m.node("Body");
  ASSERT_GE(body, 0);
  for (const MeshPart& p : m.meshes[static_cast<std::size_t>(m.nodes[static_cast<std::size_t>(body)].mesh)].parts)
    for (const ModelVertex& v : p.vertices) {
      Vec3 skinned{};
      float total = 0;
      for (int k = 0; k < 4; ++k) {
        skinned += joints[v.joints[static_cast<std::size_t>(k)]].transformPoint(v.position) * v.weights[static_cast<std::size_t>(k)];
        total += v.weights[static_cast<std::size_t>(k)];
      }
      ASSERT_NEAR(total, 1, 1e-3);
      ASSERT_NEAR(distance(skinned, v.position + Vec3{3, 0, 2}), 0, 1e-4);
    }
}

TEST(Clips, DeadOutranksWalkingAndLaysTheBodyAndItsHeadDown) {
  harness::Harness h;
  Character c(h);
  h.advance(0.5);
  EXPECT_EQ(c.animator->currentClip(), "idle");
  float standing = c.head().y;
  EXPECT_GT(standing, 1.5f);
  c.animator->setBool("walk", true);
  h.frames(1);
  EXPECT_EQ(c.animator->currentClip(), "walk");
  EXPECT_TRUE(c.animator->clipPlayer().fading());
  c.animator->setBool("dead", true);
  h.advance(0.1);
  EXPECT_EQ(c.animator->currentClip(), "dead");
  c.animator->setTrigger("Fire");  // a shot can't stand a dead man up
  h.advance(1.5);
  EXPECT_EQ(c.animator->currentClip(), "dead");
  EXPECT_LT(c.head().y, 0.5f);
  // In place without root motion: the body lies where it stood.
  EXPECT_NEAR(c.root->transform.position().z, 0, 1e-5);
}

TEST(Clips, ATriggerPlaysItsClipOnceAndRootMotionMovesTheCharacterAlongItsFacing) {
  harness::Harness h;
  Character c(h);
  c.animator->setBool("walk", true);
  h.advance(0.5);
  c.animator->setTrigger("Fire");
  h.frames(1);
  EXPECT_EQ(c.animator->currentClip(), "fire");
  h.advance(0.5);
  EXPECT_EQ(c.animator->currentClip(), "walk");

  c.root->transform.setRotation(Quat::euler({0, 90, 0}));  // facing +x
  c.animator->applyRootMotion = true;
  Vec3 start = c.root->transform.position();
  h.advance(2.0);
  Vec3 moved = c.root->transform.position() - start;
  EXPECT_NEAR(moved.x, 1.4 * 2.0, 0.15);  // the walk's stride speed, across loops
  EXPECT_NEAR(moved.z, 0, 1e-3);
}

TEST(Clips, AnUpperBodyClipPlaysOverTheLegsClipUntilItLetsGoOrIsOutranked) {
  harness::Harness h;
  Character walker(h), aimer(h);
  auto masked = [](const char* when, const char* clip, int priority, bool loop) {
    ClipRule r;
    r.when = when;
    r.clip = clip;
    r.priority = priority;
    r.loop = loop;
    r.mask = "Spine";
    return r;
  };
  // The shot is the upper body's alone here.
  std::erase_if(aimer.animator->clips, [](const ClipRule& r) { return r.when == "Fire"; });
  aimer.animator->clips.push_back(masked("aim", "aim", 6, true));
  aimer.animator->clips.push_back(masked("Fire", "fire", 7, false));
  auto at = [](const Character& c, const char* joint) { return c.root->findChild(joint)->transform.position(); };
  for (Character* c : {&walker, &aimer}) c->animator->setBool("walk", true);
  aimer.animator->setBool("aim", true);
  h.advance(0.7);
  EXPECT_EQ(aimer.animator->currentClip(), "walk");
  EXPECT_EQ(aimer.animator->clipPlayer().clip("Spine"), "aim");
  // The legs stride as the walker's do; the arms hold the gun up instead of swinging.
  for (const char* leg : {"Foot_L", "Foot_R", "Hips"}) EXPECT_NEAR(distance(at(aimer, leg), at(walker, leg)), 0, 1e-4) << leg;
  EXPECT_GT(distance(at(aimer, "Hand_R"), at(walker, "Hand_R")), 0.2f);
  EXPECT_GT(at(aimer, "Hand_R").z, at(walker, "Hand_R").z + 0.2f);

  // Aim let go: the upper body fades back to the walk; a shot plays once and lets go at its end.
  aimer.animator->setBool("aim", false);
  h.advance(0.5);
  EXPECT_EQ(aimer.animator->clipPlayer().clip("Spine"), "");
  EXPECT_NEAR(distance(at(aimer, "Hand_R"), at(walker, "Hand_R")), 0, 1e-4);
  aimer.animator->setTrigger("Fire");
  h.frames(1);
  EXPECT_EQ(aimer.animator->clipPlayer().clip("Spine"), "fire");
  EXPECT_EQ(aimer.animator->currentClip(), "walk");
  h.advance(0.6);
  EXPECT_EQ(aimer.animator->clipPlayer().clip("Spine"), "");

  // Death outranks the upper body's clips: the whole body falls, arms and head too.
  aimer.animator->setBool("aim", true);
  h.advance(0.3);
  aimer.animator->setBool("dead", true);
  h.advance(1.5);
  EXPECT_EQ(aimer.animator->clipPlayer().clip("Spine"), "");
  EXPECT_LT(aimer.head().y, 0.5f);
}

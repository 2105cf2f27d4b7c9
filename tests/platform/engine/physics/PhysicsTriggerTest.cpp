// Trigger contacts after each physics step: once per overlap on both objects, again after leaving,
// never between colliders that ignore each other or that no body moves.
#include "PhysicsFixture.h"

using namespace engine;

namespace {

// Notes every trigger contact its object hears, as "<heard by> < <other>".
struct Listener : Component {
  std::vector<std::string>* journal = nullptr;
  void onTriggerEnter(Collider& other) override {
    journal->push_back(object().name + " < " + other.object().name);
  }
};

class Triggers : public physics_test::PhysicsFixture {
 protected:
  void SetUp() override {
    BoxCollider& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.isTrigger = true;
    listen(zone.object());
  }
  void listen(SceneObject& o) { o.add<Listener>().journal = &heard; }
  // A ball of radius 0.5 with a kinematic body, out at x = -5.
  SceneObject& walker(const std::string& name) {
    SceneObject& o = sphere(name, {-5, 0, 0}, 0.5f).object();
    o.add<Rigidbody>().isKinematic = true;
    listen(o);
    return o;
  }
  void moveTo(SceneObject& o, float x) {
    o.transform.setPosition({x, 0, 0});
    h.frames(1);
  }
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(Triggers, EnterOncePerOverlapOnBothObjectsAndAgainAfterLeaving) {
  SceneObject& w = walker("Walker");
  h.frames(3);
  EXPECT_TRUE(heard.empty());

  moveTo(w, -1.4f);  // its edge just inside
  const std::vector<std::string> once{"Zone < Walker", "Walker < Zone"};
  EXPECT_EQ(heard, once);
  moveTo(w, 0);
  h.frames(10);
  EXPECT_EQ(heard, once);

  moveTo(w, 5);
  moveTo(w, 0.5f);
  EXPECT_EQ(heard.size(), 4u);

  // Switching the walker's collider off and on inside the zone is a new overlap too.
  w.get<SphereCollider>()->setEnabled(false);
  h.frames(1);
  w.get<SphereCollider>()->setEnabled(true);
  h.frames(1);
  EXPECT_EQ(heard.size(), 6u);
}

TEST_F(Triggers, NeedABodyOnOneSideAndNoIgnoredPair) {
  struct Case {
    const char* what;
    bool body, kinematic, triggerOnMover, ignored;
    std::size_t heard;
  };
  const Case cases[] = {
      {"a kinematic body", true, true, false, false, 2},
      {"a falling body", true, false, false, false, 2},
      {"a collider without a body", false, false, false, false, 0},
      {"a trigger on a body passing a solid", true, true, true, false, 2},
      {"an ignored pair", true, true, false, true, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    heard.clear();
    SceneObject& mover = sphere("Mover" + std::to_string(n++), {0, 3, 0}, 0.5f).object();
    listen(mover);
    if (c.body) {
      auto& body = mover.add<Rigidbody>();
      body.isKinematic = c.kinematic;
    }
    auto* zone = h.engine().find("Zone")->get<BoxCollider>();
    zone->isTrigger = !c.triggerOnMover;
    mover.get<SphereCollider>()->isTrigger = c.triggerOnMover;
    if (c.ignored) physics.ignoreCollision(*mover.get<SphereCollider>(), *zone);
    for (int i = 0; i < 60; ++i) {
      if (c.kinematic || !c.body) mover.transform.translate({0, -0.1f, 0});
      h.frames(1);
    }
    EXPECT_EQ(heard.size(), c.heard);
    h.engine().destroy(mover);
    h.frames(1);
  }
}

TEST_F(Triggers, SurviveListenersThatSwitchOffWhatTheyMeet) {
  struct Bouncer : Component {
    void onTriggerEnter(Collider& other) override { other.object().setActive(false); }
  };
  h.engine().find("Zone")->add<Bouncer>();
  SceneObject& a = walker("A");
  SceneObject& b = walker("B");
  a.transform.setPosition({0, 0, 0});
  moveTo(b, 0);
  EXPECT_FALSE(a.activeSelf());
  EXPECT_FALSE(b.activeSelf());
  EXPECT_EQ(heard, (std::vector<std::string>{"Zone < A", "Zone < B"}));  // switched off before they heard

  a.setActive(true);
  h.frames(1);
  EXPECT_EQ(heard.size(), 3u);  // back, and a new overlap
}

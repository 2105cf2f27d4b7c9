// The state hash: it sees every described field of every object, active or not, what waits to run and
// the random source; it names references by creation order, so equal worlds hash equal whatever their
// addresses; and it leaves the presenter's stored keys out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/replay/StateHash.h"
#include "platform/tween/Tween.h"

namespace {

// A component with a field of each kind the hash reads.
class Probe : public engine::Component {
 public:
  int ammo = 30;
  float timer = 1.5f;
  std::string label = "ready";
  std::vector<int> marks{1, 2};
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Probe> partner;
  static void describe(engine::Describe<Probe>& d) {
    d.field("ammo", &Probe::ammo)
        .field("timer", &Probe::timer)
        .field("label", &Probe::label)
        .field("marks", &Probe::marks)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner);
  }
  void tick() {}
  engine::Routine wait() { co_await engine::SecondsWait{2.0}; }
};

// Two objects of the same name, the second hidden, each with a probe; the first aims at the second.
struct World {
  World() {
    engine.registry().add<Probe>("Probe");
    engine.newScene("Arena");
    first = &engine.createObject("Twin");
    second = &engine.createObject("Twin");
    a = &first->add<Probe>();
    b = &second->add<Probe>();
    a->target = second;
    a->partner = b;
    second->setActive(false);
    engine.step(1.0f / 60.0f);
  }
  std::uint64_t hash() const { return replay::stateHash(engine); }
  engine::Engine engine;
  engine::SceneObject *first, *second;
  Probe *a, *b;
};

TEST(StateHash, EveryPartOfTheStateChangesIt) {
  struct Case {
    const char* what;
    std::function<void(World&)> change;
  };
  const Case cases[] = {
      {"a field of a hidden object", [](World& w) { w.b->ammo = 29; }},
      {"a float field", [](World& w) { w.a->timer = 1.25f; }},
      {"a text field", [](World& w) { w.b->label = "reloading"; }},
      {"a list field", [](World& w) { w.a->marks.push_back(3); }},
      {"a reference to a twin of the same name", [](World& w) { w.a->target = w.first; }},
      {"a component reference", [](World& w) { w.a->partner = w.a; }},
      {"an enabled flag", [](World& w) { w.b->setEnabled(false); }},
      {"a hidden object's place", [](World& w) { w.second->transform.setLocalPosition({0, 1, 0}); }},
      {"a parent", [](World& w) { w.second->transform.setParent(w.first); }},
      {"the time scale", [](World& w) { w.engine.time().timeScale = 0.5f; }},
      {"the random source", [](World& w) { w.engine.random().value(); }},
      {"a delayed call", [](World& w) { w.a->invoke(&Probe::tick, 3.0f); }},
      {"a routine", [](World& w) { w.a->startRoutine("wait", w.a->wait()); }},
      {"a tween", [](World& w) { tween::moveTo(*w.first, {.x = 4.0f, .time = 2.0f}); }},
      {"a stored setting", [](World& w) { w.engine.settings().setInt("Coins", 5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    std::uint64_t before = w.hash();
    c.change(w);
    EXPECT_NE(w.hash(), before);
  }
}

TEST(StateHash, EqualWorldsHashEqualAndThePresenterKeysAreLeftOut) {
  auto one = std::make_unique<World>();
  auto two = std::make_unique<World>();  // all at other addresses
  EXPECT_EQ(one->hash(), two->hash());

  std::uint64_t before = two->hash();
  two->engine.settings().setInt("presenter.quality", 2);
  two->engine.settings().setString("presenter.controls", "{\"fire\": [0.9, 0.8]}");
  EXPECT_EQ(two->hash(), before);
}

}  // namespace

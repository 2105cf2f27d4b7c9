// The frame loop, lifecycle hooks, weak references, activation and copies of templates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Saturate.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// Checks the engine's core by having components and a service write each hook they receive into
// one shared journal, which the tests compare with the expected order. The fixture points the
// journal at its own list before a test and clears the pointer afterwards; tests empty the list
// between steps to see just the latest hooks. Further tests cover object look-ups, the placement
// of parents and children, and arithmetic that stops at the integer limits.
std::vector<std::string>* journal = nullptr;

// Writes its hooks as tagName.hook, so two recorders in one test can be told apart by changing
// tagName. The reference called other gives the copying test something to follow.
struct Recorder : Component {
  std::string tagName = "r";
  Ref<SceneObject> other;
  void note(const std::string& what) {
    if (journal) journal->push_back(tagName + "." + what);
  }
  void onCreate() override { note("create"); }
  void onStart() override { note("start"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  void onFixedUpdate() override { note("fixed"); }
  void onDestroy() override { note("destroy"); }
  static void describe(Describe<Recorder>& d) {
    d.field("tagName", &Recorder::tagName).field("other", &Recorder::other);
  }
};

// Marks where the engine calls its services within a frame. Unlike Recorder it doesn't check the
// journal for null, so it may run only while the fixture has set it.
struct RecordingService : EngineService {
  void beginFrame(Engine&) override { journal->push_back("svc.begin"); }
  void physicsStep(Engine&, float) override { journal->push_back("svc.physics"); }
  void afterUpdate(Engine&) override { journal->push_back("svc.afterUpdate"); }
  void endFrame(Engine&) override { journal->push_back("svc.end"); }
};

class EngineCore : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &events;
    h.engine().registry().add<Recorder>("Recorder");
  }
  // The fixture's members outlive TearDown. With the pointer null, a Recorder hook that runs while
  // the harness goes away writes nothing.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> events;
  harness::Harness h{0.02f};
};

// Starts a routine and a call with no delay from onStart. The routine runs up to its co_await at
// once, inside startRoutine, while the call waits until the updates are done. Both write to the
// journal without a null check.
struct RoutineOwner : Component {
  Routine tick() {
    journal->push_back("routine");
    co_await nextFrame();
    journal->push_back("routine");
  }
  void ping() { journal->push_back("call"); }
  void onStart() override {
    startRoutine("tick", tick());
    invoke(&RoutineOwner::ping, 0.0f);
  }
};

}  // namespace

TEST_F(EngineCore, FrameRunsItsPhasesInOrder) {
  h.engine().addService(std::make_unique<RecordingService>());
  SceneObject& o = h.engine().createObject("A");
  o.add<Recorder>();
  o.add<RoutineOwner>();
  // Adding a component creates and enables it on the spot; onStart waits for the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"r.create", "r.enable"}));
  events.clear();
  h.frames(1);
  // Fixed updates start after onStart, from the next frame on.
  EXPECT_EQ(events, (std::vector<std::string>{"svc.begin", "svc.physics", "r.start", "routine", "r.update",
                                              "svc.afterUpdate", "call", "r.late", "svc.end"}));
  events.clear();
  h.frames(1);
  // The routine resumes after the updates, where the delayed call ran the frame before. The call
  // doesn't come again, since invoke runs it once.
  EXPECT_EQ(events, (std::vector<std::string>{"svc.begin", "r.fixed", "svc.physics", "r.update",
                                              "svc.afterUpdate", "routine", "r.late", "svc.end"}));
}

TEST_F(EngineCore, PhysicsStepsFollowScaledTime) {
  SceneObject& o = h.engine().createObject("A");
  o.add<Recorder>();
  auto fixedCount = [&] { return std::count(events.begin(), events.end(), "r.fixed"); };
  h.engine().step(0.0f);   // starts the component
  h.engine().step(0.05f);  // two steps of 0.02, 0.01 carried over
  EXPECT_EQ(fixedCount(), 2);
  // The 0.01 carried over and this 0.01 make one more full step of 0.02.
  h.engine().step(0.01f);
  EXPECT_EQ(fixedCount(), 3);
  // At scale 0 the scaled clock stays at 0.05 + 0.01 = 0.06 and no fixed step runs, while the
  // unscaled clock goes on to 0.16.
  h.engine().time().timeScale = 0;
  h.engine().step(0.1f);
  EXPECT_EQ(fixedCount(), 3);
  EXPECT_NEAR(h.engine().time().time, 0.06, 1e-6);
  EXPECT_NEAR(h.engine().time().unscaledTime, 0.16, 1e-6);
}

TEST_F(EngineCore, DeactivationPropagatesDownTheTree) {
  SceneObject& parent = h.engine().createObject("P");
  SceneObject& child = h.engine().createObject("C", &parent);
  parent.add<Recorder>().tagName = "p";
  child.add<Recorder>().tagName = "c";
  h.frames(1);
  events.clear();
  parent.setActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"p.disable", "c.disable"}));
  events.clear();
  h.frames(1);
  EXPECT_TRUE(events.empty());
  // The child is already off through its parent, so switching off its own flag journals nothing.
  // It then stays off when the parent returns, and find passes over it.
  child.setActive(false);
  parent.setActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"p.enable"}));
  EXPECT_EQ(h.engine().find("C"), nullptr);
  EXPECT_EQ(h.engine().find("P"), &parent);
}

TEST_F(EngineCore, InactiveObjectIsCreatedWhenFirstShown) {
  SceneObject& o = h.engine().createObject("Hidden");
  o.setActive(false);
  // On an inactive object even onCreate is held back; it runs once the object is first switched
  // on.
  o.add<Recorder>();
  h.frames(2);
  EXPECT_TRUE(events.empty());
  o.setActive(true);
  h.frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(EngineCore, RefReadsEmptyOnceTargetIsDestroyedAtEndOfFrame) {
  SceneObject& o = h.engine().createObject("Target");
  Recorder& rec = o.add<Recorder>();
  Ref<SceneObject> objRef(&o);
  Ref<Recorder> compRef(&rec);
  // Destruction is put off to the end of the frame. Both references then read empty, the
  // component's along with its object's, and onDestroy has run exactly once.
  h.engine().destroy(o);
  EXPECT_TRUE(objRef);  // still there until the frame ends
  h.frames(1);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r.destroy"), 1);
  EXPECT_TRUE(h.engine().scene().objects().empty());
}

TEST_F(EngineCore, InstantiatePointsInnerReferencesAtTheCopy) {
  SceneObject& outside = h.engine().createObject("Outside");
  SceneObject& tmpl = h.engine().scene().createTemplate("Enemy");
  SceneObject& head = h.engine().scene().createTemplate("Head", &tmpl);
  Recorder& r = tmpl.add<Recorder>();
  // One reference points inside the template and the other outside it. In the copy the first must
  // lead to the copied head, or the copy would act on its template; the second must stay as it is.
  r.other = &head;
  Recorder& r2 = head.add<Recorder>();
  r2.other = &outside;
  EXPECT_TRUE(events.empty());  // templates run no hooks

  SceneObject& copy = h.engine().instantiate(tmpl, Vec3{1, 2, 3}, Quat::identity());
  ASSERT_EQ(copy.transform.childCount(), 1u);
  SceneObject* copiedHead = copy.child(0);
  EXPECT_EQ(copy.get<Recorder>()->other.get(), copiedHead);
  EXPECT_EQ(copiedHead->get<Recorder>()->other.get(), &outside);
  EXPECT_EQ(copy.transform.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(events, (std::vector<std::string>{"r.create", "r.enable", "r.create", "r.enable"}));
}

TEST_F(EngineCore, LookUpsByNameTagTypeAndPlace) {
  SceneObject& a = h.engine().createObject("A");
  SceneObject& b = h.engine().createObject("B", &a);
  SceneObject& c = h.engine().createObject("C", &a);
  b.tag = c.tag = "Enemy";
  c.add<Recorder>();
  EXPECT_EQ(h.engine().findWithTag("Enemy").size(), 2u);
  EXPECT_EQ(a.getInChildren<Recorder>(), c.get<Recorder>());
  // The search upwards begins with the object itself, so C finds its own recorder.
  EXPECT_EQ(c.getInParent<Recorder>(), c.get<Recorder>());
  EXPECT_EQ(a.child(1), &c);
  EXPECT_EQ(a.child(2), nullptr);
  // Look-ups by type skip inactive objects unless true is passed; the engine-wide findAll leaves
  // them out as well.
  c.setActive(false);
  EXPECT_EQ(a.getInChildren<Recorder>(), nullptr);
  EXPECT_NE(a.getInChildren<Recorder>(true), nullptr);
  EXPECT_TRUE(h.engine().findAll<Recorder>().empty());
}

// The look-ups by type keep what they gathered only while no component joins or leaves: each
// change shows at the next look, and a fresh engine never sees a gone one's components.
TEST_F(EngineCore, LookUpsByTypeFollowComponentsComingAndGoing) {
  auto names = [&] {
    std::string out;
    h.engine().forEach<Recorder>([&](Recorder& r) { out += r.object().name; });
    return out;
  };
  Engine& e = h.engine();
  e.createObject("A").add<Recorder>();
  EXPECT_EQ(names(), "A");
  SceneObject& b = e.createObject("B");
  Recorder& rb = b.add<Recorder>();
  EXPECT_EQ(names(), "AB");
  EXPECT_EQ(e.findFirst<Recorder>()->object().name, "A");
  e.createObject("C").add<Recorder>();
  // Just the component is destroyed; object B stays. The frame has to end before the look-up drops
  // it.
  e.destroy(rb);
  h.frames(1);
  EXPECT_EQ(names(), "AC");
  e.newScene("Other");
  EXPECT_EQ(names(), "");
  // The second round has no recorder, so a list left over from the first engine would show up as a
  // size of 1.
  for (bool withOne : {true, false}) {
    harness::Harness fresh;
    if (withOne) fresh.engine().createObject("D").add<Recorder>();
    EXPECT_EQ(fresh.engine().findAll<Recorder>().size(), withOne ? 1u : 0u);
  }
}

TEST(Transform, WorldAndLocalAndEulerRoundTrip) {
  harness::Harness h;
  SceneObject& parent = h.engine().createObject("P");
  SceneObject& child = h.engine().createObject("C", &parent);
  parent.transform.setPosition({10, 0, 0});
  parent.transform.setEulerAngles({0, 90, 0});
  // A quarter turn about y points the parent's z along world x, so one unit ahead of (10, 0, 0) is
  // (11, 0, 0).
  child.transform.setLocalPosition({0, 0, 1});
  Vec3 p = child.transform.position();
  EXPECT_NEAR(p.x, 11, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Leaving the parent keeps the world placement by default, so the local position becomes the old
  // world one.
  child.transform.setParent(nullptr);
  EXPECT_NEAR(child.transform.localPosition().x, 11, 1e-4);
  // Angles come back between 0 and 360, so 350 must not return as -10.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 45, 0}, Vec3{0, 270, 15}}) {
    Vec3 back = Quat::euler(e).eulerAngles();
    EXPECT_NEAR(back.x, e.x, 1e-2);
    EXPECT_NEAR(back.y, e.y, 1e-2);
    EXPECT_NEAR(back.z, e.z, 1e-2);
  }
}


// World placements are kept between changes: whichever parts of a chain were read in between, a
// change above shows below, moves the version of what is below and lists it among the moved.
TEST(Transform, KeptWorldPlacementFollowsEveryChangeAbove) {
  harness::Harness h;
  SceneObject& a = h.engine().createObject("A");
  SceneObject& b = h.engine().createObject("B", &a);
  SceneObject& c = h.engine().createObject("C", &b);
  SceneObject& d = h.engine().createObject("D");
  b.transform.setLocalPosition({0, 0, 1});
  c.transform.setLocalPosition({0, 0, 1});
  d.transform.setPosition({0, 5, 0});
  auto moved = [&](SceneObject& o) {
    std::vector<Transform*> list;
    h.engine().takeMovedTransforms(list);
    return std::find(list.begin(), list.end(), &o.transform) != list.end();
  };
  EXPECT_NEAR(c.transform.position().z, 2, 1e-5);
  std::uint64_t seen = c.transform.version();
  // The answer is ignored: this look takes the moves made during set-up, so the next one tells of
  // the change to A.
  moved(c);

  a.transform.setPosition({1, 0, 0});
  EXPECT_TRUE(moved(c));
  EXPECT_NEAR(b.transform.position().x, 1, 1e-5);  // the middle read, the end not
  a.transform.setEulerAngles({0, 90, 0});
  a.transform.setLocalScale({2, 2, 2});
  EXPECT_NE(c.transform.version(), seen);
  Vec3 p = c.transform.position();
  // B and C are each one unit along z, two in all; doubled by A's scale that is 4, added to A's x
  // of 1.
  EXPECT_NEAR(p.x, 1 + 4, 1e-4);  // two metres along the turned, doubled z
  EXPECT_NEAR(p.z, 0, 1e-4);
  EXPECT_NEAR(c.transform.lossyScale().y, 2, 1e-5);

  seen = c.transform.version();
  // With false, B keeps its local placement instead of its world one. C ends at D's height of 5
  // and at z 1 + 1 = 2, with A's turn and scale gone.
  b.transform.setParent(&d, false);
  EXPECT_TRUE(moved(c));
  EXPECT_NE(c.transform.version(), seen);
  p = c.transform.position();
  EXPECT_NEAR(p.y, 5, 1e-5);
  EXPECT_NEAR(p.z, 2, 1e-5);
  seen = c.transform.version();
  EXPECT_EQ(c.transform.version(), seen);  // nothing changed since
  d.transform.setPosition({0, 6, 0});
  EXPECT_NEAR(c.transform.position().y, 6, 1e-5);
  EXPECT_NE(c.transform.version(), seen);
}
TEST(Saturate, CountersStopAtTheirLimits) {
  // The lowest value is written as -2147483647 - 1 because 2147483648 alone doesn't fit an int,
  // and the minus sign applies only after the number is read.
  struct Case {
    std::int32_t a, b, want;
  } cases[] = {{1, 2, 3},
               {2147483500, 500, 2147483647},
               {2147483647, 1, 2147483647},
               {-2147483647, -5, -2147483647 - 1},
               {500, -300, 200}};
  for (auto c : cases) EXPECT_EQ(saturatingAdd(c.a, c.b), c.want) << c.a << " + " << c.b;
  harness::Harness h;
  h.settings().setInt("GameCurrency", 2147483500);
  // The stored setting stops at the same limit: 2147483500 + 500 would be 2147484000, and addInt
  // returns the value it stopped at.
  EXPECT_EQ(h.settings().addInt("GameCurrency", 500), 2147483647);
}

TEST(Saturate, FloatsBecomeWholeNumbersStoppedAtTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The value is a double, which holds every int exactly, so the limits themselves are tested
  // unrounded. Fractions are cut towards zero on both sides, and NaN gives 0.
  struct Case {
    double value;
    int want;
  } cases[] = {{2.9, 2},
               {-2.9, -2},
               {kMax, kMax},
               {static_cast<float>(kMax), kMax},  // rounds up to 2^31, one past the range
               {3e9, kMax},
               {-3e9, kMin},
               {std::numeric_limits<double>::infinity(), kMax},
               {-std::numeric_limits<double>::infinity(), kMin},
               {std::nan(""), 0}};
  // A plain cast of NaN or of a number outside the int range is undefined in C++, so toInt has to
  // sort these cases out before it converts.
  for (auto c : cases) EXPECT_EQ(toInt(c.value), c.want) << c.value;
}

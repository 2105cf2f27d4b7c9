// Timed routines and delayed calls: when they run, when they wait and when they are dropped.
#include <gtest/gtest.h>

#include "support/Harness.h"

using namespace engine;

namespace {

// Timed notes the steps its routines and calls reach in seen, and Rig runs it in an engine with
// frames of 1/60 s. Tests start the work, run frames or seconds, then count the notes. Waits in
// seconds and delayed calls follow scaled time, while nextFrame() resumes even at scale 0. A
// routine ends when its object is deactivated, but a delayed call is lost only if it falls due
// while the object is hidden or its owner goes.
struct Timed : Component {
  std::vector<std::string> seen;
  // label is taken by value so the coroutine keeps its own copy; a reference could dangle by the
  // time the wait ends.
  Routine waitSeconds(double s, std::string label) {
    seen.push_back(label + ":begin");
    co_await seconds(s);
    seen.push_back(label + ":end");
  }
  // Notes before waiting, so frame0 appears at the start and n notes need only n - 1 further
  // frames.
  Routine everyFrame(int n) {
    for (int i = 0; i < n; ++i) {
      seen.push_back("frame" + std::to_string(i));
      co_await nextFrame();
    }
  }
  void call() { seen.push_back("call"); }
};

// Members initialise in the order declared: the harness first, as obj comes from its engine and t
// from obj.
struct Rig {
  harness::Harness h{1.0f / 60.0f};
  SceneObject& obj = h.engine().createObject("Obj");
  Timed& t = obj.add<Timed>();
  int count(const std::string& s) const { return static_cast<int>(std::count(t.seen.begin(), t.seen.end(), s)); }
};

}  // namespace

TEST(Routine, StartingRunsToTheFirstWait) {
  Rig r;
  r.t.startRoutine("A", r.t.waitSeconds(1.0, "a"));
  EXPECT_EQ(r.t.seen, (std::vector<std::string>{"a:begin"}));
}

struct WaitCase {
  const char* name;
  double wait;
  float timeScale;
  int frames;
  bool ended;
};

TEST(Routine, SecondsWaitsCountScaledTime) {
  // At half speed a frame adds 1/120 s, so one second is still unfinished after 119 frames and
  // done after 120.
  const WaitCase cases[] = {
      {"one second is 60 frames", 1.0, 1.0f, 60, true},
      {"59 frames are not enough", 1.0, 1.0f, 59, false},
      {"half speed doubles it", 1.0, 0.5f, 119, false},
      {"half speed, 120 frames", 1.0, 0.5f, 120, true},
      {"time scale 0 stands still", 0.5, 0.0f, 600, false},
      {"zero seconds waits a frame", 0.0, 1.0f, 1, true},
  };
  for (const auto& c : cases) {
    Rig r;
    r.h.engine().time().timeScale = c.timeScale;
    r.t.startRoutine("W", r.t.waitSeconds(c.wait, "w"));
    r.h.frames(c.frames);
    EXPECT_EQ(r.count("w:end") == 1, c.ended) << c.name;
  }
}

TEST(Routine, FrameWaitResumesNextFrameEvenWhenPaused) {
  Rig r;
  r.h.engine().time().timeScale = 0;
  r.t.startRoutine(r.t.everyFrame(3));
  EXPECT_EQ(r.t.seen.size(), 1u);
  r.h.frames(1);
  EXPECT_EQ(r.t.seen.size(), 2u);
  r.h.frames(5);
  EXPECT_EQ(r.t.seen.size(), 3u);
}

TEST(Routine, StopByNameEndsEveryRoutineOfThatName) {
  Rig r;
  r.t.startRoutine("Reload", r.t.waitSeconds(0.5, "x"));
  r.t.startRoutine("Reload", r.t.waitSeconds(0.5, "y"));
  r.t.startRoutine("Other", r.t.waitSeconds(0.5, "z"));
  r.t.stopRoutine("Reload");
  r.h.advance(1.0);
  EXPECT_EQ(r.count("x:end") + r.count("y:end"), 0);
  EXPECT_EQ(r.count("z:end"), 1);
}

TEST(Routine, EndsWithItsObjectOrScene) {
  {
    Rig r;
    r.t.startRoutine("A", r.t.waitSeconds(0.5, "a"));
    // Deactivating ends the routine for good; showing the object again doesn't resume it.
    r.obj.setActive(false);
    r.obj.setActive(true);
    r.h.advance(1.0);
    EXPECT_EQ(r.count("a:end"), 0) << "deactivated";
  }
  {
    Rig r;
    r.t.startRoutine("A", r.t.waitSeconds(0.5, "a"));
    r.h.engine().destroy(r.obj);
    r.h.advance(1.0);  // the routine frame is gone with its owner; nothing may touch it
    EXPECT_TRUE(r.h.engine().scene().objects().empty());
  }
  {
    Rig r;
    r.t.startRoutine("A", r.t.waitSeconds(0.5, "a"));
    r.h.engine().newScene("Next");
    r.h.advance(1.0);
    EXPECT_TRUE(r.h.engine().scene().objects().empty());
  }
}

TEST(DelayedCall, RunsOnceAfterScaledSecondsAndAllPendingRun) {
  Rig r;
  r.t.invoke(&Timed::call, 1.0f);
  // A second call to the same method doesn't replace the first; both fall due on frame 60.
  r.t.invoke(&Timed::call, 1.0f);
  r.h.frames(59);
  EXPECT_EQ(r.count("call"), 0);
  r.h.frames(1);
  EXPECT_EQ(r.count("call"), 2);
  r.h.frames(120);
  EXPECT_EQ(r.count("call"), 2);
}

TEST(DelayedCall, StandsStillAtTimeScaleZero) {
  Rig r;
  r.t.invoke(&Timed::call, 0.5f);
  r.h.engine().time().timeScale = 0;
  r.h.frames(100);
  EXPECT_EQ(r.count("call"), 0);
  r.h.engine().time().timeScale = 1;
  // The 100 frames at scale 0 used up none of the delay, so the full 0.5 s is still to run.
  r.h.advance(0.5);
  EXPECT_EQ(r.count("call"), 1);
}

TEST(DelayedCall, DroppedWhenDueWhileHiddenOrWhenOwnerGoes) {
  {
    Rig r;
    r.t.invoke(&Timed::call, 0.5f);
    r.obj.setActive(false);
    r.h.advance(1.0);
    r.obj.setActive(true);
    r.h.advance(1.0);
    EXPECT_EQ(r.count("call"), 0) << "due while hidden";
  }
  {
    Rig r;
    r.t.invoke(&Timed::call, 0.5f);
    r.obj.setActive(false);
    r.obj.setActive(true);
    r.h.advance(1.0);
    EXPECT_EQ(r.count("call"), 1) << "hidden and shown again before it is due";
  }
  {
    Rig r;
    r.t.invoke(&Timed::call, 0.5f);
    r.h.engine().newScene("Next");
    r.h.advance(1.0);
    // The component went with the old scene, so the check reads the scene's name and not seen.
    EXPECT_EQ(r.h.engine().scene().name(), "Next");
  }
}

TEST(DelayedCall, RepeatingCallRunsAfterFirstDelayThenEveryPeriod) {
  Rig r;
  r.t.invokeRepeating(&Timed::call, 1.0f, 0.5f);
  r.h.frames(59);
  EXPECT_EQ(r.count("call"), 0);
  r.h.frames(1);
  EXPECT_EQ(r.count("call"), 1);
  // One more second brings the calls at 1.5 s and 2.0 s, making three.
  r.h.frames(60);
  EXPECT_EQ(r.count("call"), 3);
}

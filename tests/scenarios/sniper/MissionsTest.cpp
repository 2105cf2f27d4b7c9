// Every sniper mission, chosen in the hub's list and completed by aiming and firing the rifle at its
// targets: the completion panel shows the reward, the stored unlock count rises and the cash grows,
// and the kill camera has ended clear of every solid with a clear view of the last target's head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Solid.h"
#include "scenarios/ScenarioHarness.h"
#include "scenarios/sniper/SniperScript.h"

namespace {

using namespace snipertest;

struct Play {
  int index;
  std::vector<std::string> steps;  // a person to shoot in the head, or a wait
  std::string before = "";         // what the mission needs before its start button
};

std::ostream& operator<<(std::ostream& out, const Play& p) { return out << "mission " << p.index + 1; }

class SniperMission : public testing::TestWithParam<Play> {};

TEST_P(SniperMission, IsCompletedFromTheListWithTheRifle) {
  const Play& p = GetParam();
  std::string script = enterMission(p.index, p.index % 6) + p.before + startAndScope();
  int heads = 0;
  for (const std::string& step : p.steps) {
    if (step.rfind("wait", 0) == 0) {
      script += step + "\n";
      continue;
    }
    script += shoot(p.index, step + "/Head");
    ++heads;
  }
  // Each head shot that kills pays 100 for the kill and 50 for the head.
  script += "wait 2.5\nexpect shown " + missionField(p.index, "gameCompletePanel") + "\nexpect label " +
            missionField(p.index, "totalReward") + " " + std::to_string(150 * heads) + "\nexpect int levelIndex " +
            std::to_string(p.index + 2) + "\nexpect int playerCash " + std::to_string(150 * heads) +
            "\nexpect hidden SniperController SniperController.missionFailedPanel\n";
  scenario::ScenarioHarness game;
  ASSERT_EQ(game.run(script), 0) << game.errors();

  engine::Engine& e = game.engine();
  engine::SceneObject* root = e.find("Mission " + std::to_string(p.index + 1));
  engine::SceneObject* last = root;
  std::string path = p.steps.back();
  for (std::size_t at = 0; last && at <= path.size();) {
    std::size_t slash = std::min(path.find('/', at), path.size());
    last = last->findChild(path.substr(at, slash - at));
    at = slash + 1;
  }
  ASSERT_NE(last, nullptr) << path;
  engine::SceneObject* head = nullptr;
  for (engine::SceneObject* o : e.allObjects())
    for (const engine::SceneObject* up = o; up && !head; up = up->parent())
      if (up == last && o->name == "Head") head = o;
  ASSERT_NE(head, nullptr);
  engine::Vec3 lens = root->findChild("Kill Camera")->transform.position();
  e.forEach<engine::Collider>([&](engine::Collider& c) {
    if (!c.enabled() || c.isTrigger) return;
    for (engine::Vec3 probe : {engine::Vec3{}, {0.3f, 0, 0}, {-0.3f, 0, 0}, {0, 0.3f, 0}, {0, -0.3f, 0},
                               {0, 0, 0.3f}, {0, 0, -0.3f}})
      EXPECT_FALSE(engine::solidOf(c).contains(lens + probe)) << "the kill camera is in " << c.object().name;
  });
  auto blocked = e.service<engine::PhysicsWorld>()->linecast(lens, head->transform.position(),
                                                              engine::LayerMask{0xffffffffu});
  EXPECT_FALSE(blocked && !blocked->isTrigger) << "the kill camera's view of the head meets "
                                               << blocked->collider->object().name;
}

INSTANTIATE_TEST_SUITE_P(
    All, SniperMission,
    testing::Values(Play{0, {"Agent"}}, Play{1, {"Smuggler A", "Smuggler B"}}, Play{2, {"Courier"}},
                    Play{3, {"Guard 1", "Guard 2", "Guard 3"}}, Play{4, {"Gunman 1", "Gunman 2", "Gunman 3"}},
                    Play{5, {"Gunman"}}, Play{6, {"Commander", "Bodyguard"}},
                    Play{7, {"Robber 1", "Robber 2", "Robber 3"}}, Play{8, {"Saboteur 1", "Saboteur 2", "Saboteur 3"}},
                    Play{9, {"Bomb Carrier", "Bomb Maker"}}, Play{10, {"Marksman", "Spotter"}},
                    Play{11, {"Seller 1", "Seller 2"}}, Play{12, {"Armed Man 1", "Armed Man 2"}},
                    Play{13, {"Intruder", "Lookout"}},
                    // The driver once the car has stopped; the man with the case once he is out.
                    Play{14, {"wait 15.5", "Getaway Car/Driver", "wait 3", "Case Man"}},
                    Play{15, {"Thief", "Loader"}}, Play{16, {"Gunman"}}, Play{17, {"Bomber"}},
                    Play{18, {"Robber 1", "Robber 2", "Robber 3", "Robber 4"}},
                    Play{19, {"Prisoner 1", "Prisoner 2", "Prisoner 3"}}, Play{20, {"Scout 1", "Scout 2"}},
                    Play{21, {"Patrol 1", "Patrol 2", "Patrol 3"}}, Play{22, {"Dealer A", "Dealer B"}},
                    Play{23, {"Pilot 1", "Pilot 2", "Pilot 3"}},
                    // The intercepted message is typed out before the mission can start.
                    Play{24, {"Leader", "Bodyguard 1", "Bodyguard 2"}, "wait 7.5\ntap Next\n"}),
    [](const testing::TestParamInfo<Play>& info) { return "Mission" + std::to_string(info.param.index + 1); });

}  // namespace

// The sniper mission's set-up and start, and each mission root's completion.
#include "game/sniper/MissionFlow.h"

#include <algorithm>

#include "game/core/CoinsManager.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/frontend/ScreenActions.h"
#include "game/sniper/MissionEvents.h"
#include "game/sniper/SniperController.h"
#include "game/sniper/Targets.h"
#include "game/sniper/levelManager.h"
#include "game/sniper/menuManager.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/ui/Image.h"
#include "platform/kit/MouseLook.h"
#include "platform/touch/TouchButton.h"

namespace game {

namespace {
// Sets up the chosen mission when the scene is created, applies its special rules when it starts,
// and completes it. gamePlayManager::onCreate settles index first, because that number then picks
// the entries of the per-mission lists and the special cases in startMission. Completion belongs
// to checkEnemyDead: camTrue shows the camera and empties the rifle, and after a delay
// gameCompletePanelTrue opens the panel, stores the progress and pays. loadMenu moves the mission
// choice on by one and goes to the gun selection.
constexpr float kPanelAfterCamera = 2;

void setText(const engine::Ref<engine::Text>& label, const std::string* text) {
  if (label && text) label->text = *text;
}
}  // namespace

// These are class-wide and so outlive a scene. onCreate claims instance and zeroes enemyCount for
// the new mission, and the reset in MissionTypes.cpp clears all three.
engine::Ref<gamePlayManager> gamePlayManager::instance;
int gamePlayManager::enemyCount = 0;
bool gamePlayManager::gunBool = false;

int gamePlayManager::missionIndex(int chosen, std::size_t missions) {
  // The empty list has to be handled first, because std::clamp must not get an upper bound below
  // the lower one, here -1 against 0. With 22 missions, a choice of 25 becomes 21 and a choice of
  // -1 becomes 0.
  if (missions == 0) return 0;
  return std::clamp(chosen, 0, static_cast<int>(missions) - 1);
}

template <class T>
T gamePlayManager::at(const std::vector<T>& list, T fallback) const {
  // The bounds are those of the list passed in, since the scene may fill the lists to different
  // lengths. With index 5 and a list of 4 entries, the fallback is returned.
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                     : fallback;
}

// ---- set-up ----------------------------------------------------------------------------------

void gamePlayManager::onCreate() {
  instance = this;
  // A restart from a frozen panel plays at normal speed.
  engine().time().timeScale = 1;
  // With testBool set, the scene's own index is kept as it stands, without clamping. Otherwise it
  // is clamped to levelTrue alone. In both cases the other lists may be shorter, so the lookups
  // below check their bounds again.
  if (!testBool) {
    index = missionIndex(levelManager::finalLevelIndex, levelTrue.size());
    engine().log().info("index: " + std::to_string(index));
  }
  enemyCount = 0;
  hideThings();

  // A pointer tells a missing entry from an empty one: setText leaves the label as the scene has
  // it for null, while an empty string clears it.
  const std::string* header = index >= 0 && static_cast<std::size_t>(index) < headerString.size()
                                  ? &headerString[static_cast<std::size_t>(index)] : nullptr;
  const std::string* briefing = index >= 0 && static_cast<std::size_t>(index) < discriptionString.size()
                                    ? &discriptionString[static_cast<std::size_t>(index)] : nullptr;
  setText(headerText, header);
  setText(pauseHeaderText, header);
  setText(discriptionText, briefing);
  setText(pauseDiscriptionText, briefing);
  frontend::setShown(levelTrue, index, true);

  if (engine::SceneObject* start = frontend::entry(playerPositions, index); start && player)
    player->transform.setPosition(start->transform.position());

  // The limits and the starting direction come from four separate lists. A mission without entries
  // gets -180 to 180, a full turn, and looks along 0 in both angles.
  if (engine::SceneObject* cam = engine().find("FPS Camera"))
    if (auto* look = cam->getInChildren<kit::MouseLook>()) {
      look->minimumX = at(minimumX, -180.0f);
      look->maximumX = at(maximumX, 180.0f);
      look->yaw = at(rotaionsX, 0.0f);
      look->pitch = at(rotatiosY, 0.0f);
    }

  if (TouchButtonScript)
    if (auto* button = TouchButtonScript->get<touch::TouchButton>()) button->markAsScopeToggle();
  // loadMenu clears this flag again when it leaves for the gun selection.
  GameManager::Instance().IsSniperMode = true;
}

// startMission brings the touch panel back; nothing in this class shows the two help texts again.
void gamePlayManager::hideThings() {
  frontend::setShown(helpText, false);
  frontend::setShown(helpTextShadow, false);
  frontend::setShown(touchPanel, false);
}

// ---- the start button ------------------------------------------------------------------------

void gamePlayManager::startMission() {
  frontend::setShown(missionPanel, false);
  frontend::setShown(touchPanel, true);
  if (engine::SceneObject* runner = engine().find("runningGuyE")) setAnimFlag(runner, "run", true);

  // One speed serves all the walkers of the mission. The index counts from 0, so 8 is the ninth
  // entry of levelTrue; it and 20 give 3, 21 gives 0.7, and the others give 1.
  float speed = index == 8 || index == 20 ? 3.0f : index == 21 ? 0.7f : 1.0f;
  for (engine::NavAgent* agent : engine().findAll<engine::NavAgent>()) {
    // The continue also passes over the animation flags below, so a waiting attacker isn't set to
    // walk on the spot.
    if (agent->object().compareTag("enemyAttack")) {
      agent->speed = 0;  // the attacker waits for its trigger
      continue;
    }
    agent->speed = speed;
    if (auto* anim = agent->getInChildren<engine::Animator>()) {
      anim->setBool("walk", true);
      anim->setBool("idle", false);
    }
  }
  // A missing "npcBadController" object or component is passed over, and the mission starts
  // without that step.
  if (index == 7 || index == 18)
    if (engine::SceneObject* shootOut = engine().find("npcBadController"))
      if (auto* controller = shootOut->get<npcBadController>()) controller->IFunc();
  // This reaches the animators found in the whole scene, not just those under the mission's root.
  if (index == 12) engine().forEach<engine::Animator>([](engine::Animator& a) { a.setBool("run", true); });
  // carMover::onUpdate does nothing while move is false, so a car that the scene leaves standing
  // sets off here.
  if (index == 14)
    if (auto* car = engine().findFirst<carMover>()) car->move = true;
}

void gamePlayManager::loadMenu() {
  // The choice may run past the list, because missionIndex clamps it on the next set-up: after the
  // last of 22 missions it becomes 22, which plays index 21 again.
  ++levelManager::finalLevelIndex;
  menuManager::nextLevel = 1;
  GameManager::Instance().IsSniperMode = false;
  frontend::goToScene(engine(), "gunSelection");
}

void gamePlayManager::describe(engine::Describe<gamePlayManager>& d) {
  d.field("index", &gamePlayManager::index)
      .field("testBool", &gamePlayManager::testBool)
      .field("levelTrue", &gamePlayManager::levelTrue)
      .field("headerString", &gamePlayManager::headerString)
      .field("discriptionString", &gamePlayManager::discriptionString)
      .field("headerText", &gamePlayManager::headerText)
      .field("discriptionText", &gamePlayManager::discriptionText)
      .field("pauseHeaderText", &gamePlayManager::pauseHeaderText)
      .field("pauseDiscriptionText", &gamePlayManager::pauseDiscriptionText)
      .field("missionPanel", &gamePlayManager::missionPanel)
      .field("playerPositions", &gamePlayManager::playerPositions)
      .field("player", &gamePlayManager::player)
      .field("minimumX", &gamePlayManager::minimumX)
      .field("maximumX", &gamePlayManager::maximumX)
      .field("rotaionsX", &gamePlayManager::rotaionsX)
      .field("rotatiosY", &gamePlayManager::rotatiosY)
      .field("TouchButtonScript", &gamePlayManager::TouchButtonScript)
      .field("touchPanel", &gamePlayManager::touchPanel)
      .field("helpText", &gamePlayManager::helpText)
      .field("helpTextShadow", &gamePlayManager::helpTextShadow)
      .field("hostagesInt", &gamePlayManager::hostagesInt)
      .field("enemyInt", &gamePlayManager::enemyInt)
      .op("hideThings", &gamePlayManager::hideThings)
      .op("startMission", &gamePlayManager::startMission)
      .op("loadMenu", &gamePlayManager::loadMenu);
}

// ---- completion ------------------------------------------------------------------------------

void checkEnemyDead::onCreate() {
  // A panel found by name replaces the reference set in the scene, which stays in use when the
  // search finds nothing.
  if (engine::SceneObject* panel = engine().find("gameCompletePanel")) gameCompletePanel = panel;
  frontend::setShown(gameCompletePanel, false);
}

void checkEnemyDead::onUpdate() {
  // Each head-up text is found once, while it is still shown, and hidden.
  for (auto [ref, name] : {std::pair{&ammoText, "Ammo Text"}, std::pair{&ammoTextShadow, "Ammo Text Shadow"},
                           std::pair{&healthText, "Health Text"}, std::pair{&healthTextShadow, "Health Text Shadow"}}) {
    // A reference that is already set ends the work for that text, so one assigned in the scene is
    // neither searched for nor hidden here. The others are looked for again on each update until
    // they turn up, which also catches texts that appear after creation.
    if (*ref) continue;
    if (engine::SceneObject* o = engine().find(name)) {
      *ref = o;
      o->setActive(false);
    }
  }
}

// The first half of completion. It zeroes the rifle's ammunition counts but leaves its reward
// values alone, because payReward reads them after the delay.
void checkEnemyDead::camTrue() {
  frontend::setShown(camera, true);
  if (auto* aim = engine().findFirst<sniperAim>())
    if (auto* image = aim->get<engine::Image>()) image->setEnabled(false);
  if (engine::SceneObject* controls = engine().find("Touch-Panel")) controls->setActive(false);
  invoke(&checkEnemyDead::gameCompletePanelTrue, kPanelAfterCamera);
  weapon = engine().findFirst<WeaponBehavior>();
  // The rifle can fire no more.
  if (weapon)
    weapon->ammo = weapon->bulletsLeft = weapon->bulletsPerClip = weapon->bulletsToReload = weapon->maxAmmo = 0;
}

void checkEnemyDead::gameCompletePanelTrue() {
  frontend::setShown(gameCompletePanel, true);
  // The labels have to be found before payReward writes to them.
  findingText();
  // Looked up again so that payReward has the rifle even if this step runs without camTrue before
  // it.
  weapon = engine().findFirst<WeaponBehavior>();
  engine::Settings& settings = engine().settings();
  // Progress only ever rises here. With nothing stored, the value counts as 1, so a levelIndex of
  // 2 is written; with 5 stored, replaying a mission whose levelIndex is 3 changes nothing.
  if (settings.getInt(keys::levelIndex, 1) < levelIndex) settings.setInt(keys::levelIndex, levelIndex);
  payReward();
}

void checkEnemyDead::findingText() {
  if (engine::SceneObject* o = engine().find("missionReward")) missionCompleteReeard = o;
  if (engine::SceneObject* o = engine().find("headshots")) headShotReward = o;
  if (engine::SceneObject* o = engine().find("total")) totalReward = o;
}

// The labels show what the rifle earned this mission, and that total goes into the sniper cash.
void checkEnemyDead::payReward() {
  long long kills = weapon ? weapon->missionCompleteReward : 0;
  long long heads = weapon ? weapon->headShotReward : 0;
  // The sum is made in 64 bits and then limited to what the int calls below can take:
  // 2,000,000,000 twice gives 2,147,483,647, and a negative sum gives 0. The two part labels show
  // their values unlimited.
  long long total = std::clamp<long long>(kills + heads, 0, INT32_MAX);
  auto show = [](const Obj& label, long long value) {
    if (label)
      if (auto* text = label->get<engine::Text>()) text->text = std::to_string(value);
  };
  show(missionCompleteReeard, kills);
  show(headShotReward, heads);
  show(totalReward, total);
  // Exactly one of the two branches runs, so the total is credited once. Without a CoinsManager it
  // is added straight to the stored cash.
  if (CoinsManager::instance) {
    CoinsManager::instance->rewardCash(static_cast<int>(total));
    CoinsManager::instance->updateCash();
  } else
    engine().settings().addInt(keys::playerCash, static_cast<int>(total));
}

void checkEnemyDead::describe(engine::Describe<checkEnemyDead>& d) {
  d.field("totalEnemies", &checkEnemyDead::totalEnemies)
      .field("levelIndex", &checkEnemyDead::levelIndex)
      .field("camera", &checkEnemyDead::camera)
      .field("gameCompletePanel", &checkEnemyDead::gameCompletePanel)
      .field("missionCompleteReeard", &checkEnemyDead::missionCompleteReeard)
      .field("headShotReward", &checkEnemyDead::headShotReward)
      .field("totalReward", &checkEnemyDead::totalReward)
      .field("weapon", &checkEnemyDead::weapon)
      .field("ammoText", &checkEnemyDead::ammoText)
      .field("ammoTextShadow", &checkEnemyDead::ammoTextShadow)
      .field("healthText", &checkEnemyDead::healthText)
      .field("healthTextShadow", &checkEnemyDead::healthTextShadow)
      .field("enemies", &checkEnemyDead::enemies)
      .op("camTrue", &checkEnemyDead::camTrue)
      .op("gameCompletePanelTrue", &checkEnemyDead::gameCompletePanelTrue)
      .op("findingText", &checkEnemyDead::findingText);
}

}  // namespace game

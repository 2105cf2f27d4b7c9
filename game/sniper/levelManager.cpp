// The sniper mission list: locks, the chosen mission and the briefing shown for it.
#include "game/sniper/levelManager.h"

#include <algorithm>

#include "game/core/Keys.h"
#include "game/sniper/HubRewards.h"
#include "game/sniper/SniperMissions.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace game {

using frontend::playSound;
using frontend::setShown;

// Builds the mission list from the shared mission table and the stored unlock count, then keeps
// the player's choice in a static that outlives the scene. onCreate fills in briefings, pictures
// and titles, locks every button, opens the first levelIndex of them and selects the last one
// opened. Later presses go through missionSelectButton, which moves the highlight and records the
// choice. Unlock counts start at 1 while mission indices start at 0, so count n opens indices 0 to
// n - 1.
int levelManager::finalLevelIndex = 0;
engine::Ref<levelManager> levelManager::instance;

void levelManager::resetStatics() {
  finalLevelIndex = 0;
  instance = nullptr;
}

namespace {

void lock(const engine::Ref<engine::SceneObject>& button, const engine::Ref<engine::SceneObject>& icon,
          bool locked) {
  frontend::setPressable(button, !locked);
  // Only the icon's image is switched, so the icon object itself stays active. A missing icon or
  // image is skipped.
  if (engine::Image* image = icon ? icon->get<engine::Image>() : nullptr) image->setEnabled(locked);
}

}  // namespace

void levelManager::onCreate() {
  // The newest list takes over the static reference.
  instance = this;
  // The game never stores a count below 1; a damaged one still leaves the first mission open.
  levelIndex = std::max(engine().settings().getInt(keys::levelIndex, 1), 1);
  const auto& table = sniperMissions(engine());
  if (!table.empty()) missionTextFunc(table.front().briefing);

  // Each button shows its mission's briefing from the one table the mission scene reads too.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const SniperMission* mission = sniperMission(engine(), static_cast<long long>(i));
    engine::Button* button = buttons[i] ? buttons[i]->get<engine::Button>() : nullptr;
    // The briefing is copied into the listener, so a later press does not depend on the mission
    // pointer. Buttons beyond the end of the table get no listener.
    if (mission && button)
      button->addListener(*this, [this, briefing = mission->briefing] { missionTextFunc(briefing); });
    engine::SceneObject* picture = frontend::entry(missions, static_cast<long long>(i));
    if (!mission || !picture) continue;
    if (auto* image = picture->get<engine::Image>()) image->sprite = mission->picture;
    if (engine::SceneObject* title = picture->findChild("Title"))
      if (auto* label = title->get<engine::Text>()) label->text = mission->title;
  }

  // Everything is locked first because unlockUpTo only ever opens buttons; the state saved in the
  // scene therefore does not matter.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    lock(buttons[i], i < lockImage.size() ? lockImage[i] : nullptr, true);
  frontend::setAllShown(missions, false);
  frontend::setAllShown(selectedButtons, false);
  // Cut to the buttons present, as the value also picks the entry to select: a stored 24 with 10
  // buttons becomes 10, which selects index 9.
  levelIndex = std::min(levelIndex, static_cast<int>(buttons.size()));
  unlockUpTo(levelIndex);
  if (levelIndex < 1) return;  // a list without buttons has nothing to choose
  setShown(missions, levelIndex - 1, true);
  setShown(selectedButtons, levelIndex - 1, true);
  // Makes the newest open mission the choice, so finalLevelIndex is set even if the player presses
  // nothing.
  missionSelectButton(levelIndex - 1);
}

void levelManager::unlockUpTo(int count) {
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // number and open every button.
  std::size_t n = std::min(buttons.size(), static_cast<std::size_t>(std::max(count, 0)));
  for (std::size_t i = 0; i < n; ++i) lock(buttons[i], i < lockImage.size() ? lockImage[i] : nullptr, false);
}

// Both lists are cleared before one entry is shown, so a single mission stays highlighted whatever
// was chosen before.
void levelManager::missionSelectButton(int index) {
  playSound(&SoundManager::PlayMissionSound);
  frontend::setAllShown(missions, false);
  frontend::setAllShown(selectedButtons, false);
  setShown(missions, index, true);
  setShown(selectedButtons, index, true);
  finalLevelIndex = index;
}

void levelManager::missionTextFunc(const std::string& text) { frontend::showText(missionText, text); }

void levelManager::unlockAllLevel() {
  playSound(&SoundManager::PlayOpenSound);
  engine::Settings& s = engine().settings();
  // Unlocking all never takes back a mission that play has already opened.
  s.setInt(keys::levelIndex, std::max(s.getInt(keys::levelIndex, 1), 24));
  levelIndex = s.getInt(keys::levelIndex, 1);
  // The count may exceed the number of buttons here; unlockUpTo limits it. The current selection
  // is left as it was.
  unlockUpTo(levelIndex);
}

// The amount paid is this component's own videoCashReward.
void levelManager::ShowRewardedVideo() { watchVideoForCash(*this, videoCashReward); }

void levelManager::ShowPrivacypolicy() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "privacy1");
}

void levelManager::describe(engine::Describe<levelManager>& d) {
  using L = levelManager;
  // Adds the entries of the shared sound switch base before this class's own.
  describeSoundSwitch(d);
  d.field("buttons", &L::buttons)
      .field("lockImage", &L::lockImage)
      .field("missions", &L::missions)
      .field("selectedButtons", &L::selectedButtons)
      .field("missionText", &L::missionText)
      .required()
      .field("levelIndex", &L::levelIndex)
      .field("videoCashReward", &L::videoCashReward)
      .op("missionSelectButton", &L::missionSelectButton)
      .op("missionTextFunc", &L::missionTextFunc)
      .op("unlockAllLevel", &L::unlockAllLevel)
      .op("ShowRewardedVideo", &L::ShowRewardedVideo)
      .op("ShowPrivacypolicy", &L::ShowPrivacypolicy);
}

}  // namespace game

// The level screen's markers, percentages and buttons.
#include "game/frontend/LevelSelectionScript.h"

#include "game/core/Keys.h"
#include "platform/engine/ui/Image.h"
#include "platform/touch/TouchControls.h"

namespace game {

using frontend::playSound;

namespace {
// Markers of a level button, its children by position.
constexpr std::size_t kNextMarker = 0, kDoneMarker = 1, kLockMarker = 2;

// Prepares the level screen of the episode chosen earlier and carries the player's pick on to the
// gun store. On creation the stored Mode selects one view and one completion counter, and that
// counter decides which mission buttons are marked done or next. Choosing a level writes it to the
// settings before the scene changes, so the choice outlives this screen. The episode information
// reads the same two counters but turns them into a percentage and a bar. Currency is refreshed on
// every update, and the other buttons play a sound and then leave the screen or open a link.
void showChild(engine::SceneObject& button, std::size_t index, bool shown) {
  if (engine::SceneObject* c = button.child(index)) c->setActive(shown);
}
}  // namespace

// The time scale and cursor are reset before the mode check, so they are set even when no episode
// is shown. Mode must be 1 or 2: any other value returns early, with no view marked or activated.
void LevelSelectionScript::onCreate() {
  playSound(&SoundManager::PlayBgSound);
  engine().time().timeScale = 1;
  if (auto* controls = touch::controls(engine())) {
    controls->setCursorLocked(false);
    controls->setCursorVisible(true);
  }
  int mode = engine().settings().getInt(keys::Mode);
  if (mode != 1 && mode != 2) return;
  // Modes count from 1 but ModeImages from 0, so mode 2 uses entry 1 and the Level1Info counter,
  // while mode 1 uses entry 0 and LevelInfo.
  std::size_t view = mode == 1 ? 0 : 1;
  int completed = engine().settings().getInt(mode == 1 ? keys::LevelInfo : keys::Level1Info);
  // Both episodes name their buttons alike, so each is looked for inside its own view.
  if (view < ModeImages.size() && ModeImages[view]) {
    // Marking comes before activation, so the view already has its markers when it is switched on.
    markLevels(*ModeImages[view], completed);
    ModeImages[view]->setActive(true);
  } else {
    engine().log().info("LevelSelection: no view for episode " + std::to_string(mode) + " in ModeImages");
  }
}

// The buttons are numbered from 0 without gaps, so the marking ends at the first number missing:
// a stored count far past the last level costs nothing.
void LevelSelectionScript::markLevels(const engine::SceneObject& view, int completed) {
  engine().log().info(std::to_string(completed));
  int i = 0;
  for (; i < completed; ++i) {
    engine::SceneObject* button = view.findChild("Mission" + std::to_string(i));
    // Returning here also skips the next marker, because no button is left to carry it.
    if (!button) return;
    showChild(*button, kDoneMarker, true);
    showChild(*button, kLockMarker, false);
  }
  // After the loop i equals the number of completed levels, or 0 for a negative count. When every
  // level is done this name is not found and no button is marked as next.
  if (engine::SceneObject* next = view.findChild("Mission" + std::to_string(i))) {
    showChild(*next, kNextMarker, true);
    showChild(*next, kLockMarker, false);
  }
}

void LevelSelectionScript::onUpdate() { frontend::showCurrency(engine(), InGameCurreny); }

void LevelSelectionScript::SelectedLevel(int LevelNo) {
  engine().log().info(std::to_string(LevelNo));
  // The level is stored before the scene change, since LevelNumber belongs to this screen's
  // component and the setting is what remains.
  engine().settings().setInt(keys::Level, LevelNo);
  playSound(&SoundManager::PlayMissionSound);
  LevelNumber = LevelNo;
  playSound(&SoundManager::PlayMainmenuClick);
  frontend::goToScene(engine(), "GunStore");
}

// Out of 20, not 15: the mission controller takes levels up to 19.
void LevelSelectionScript::showEpisodeInfo(const engine::Ref<engine::SceneObject>& text,
                                           const engine::Ref<engine::SceneObject>& bar, const char* key) {
  // The float divisor keeps the fraction that integer division would drop. A stored 5 gives 0.25,
  // which is shown as "25 %" and fills a quarter of the bar.
  float done = static_cast<float>(engine().settings().getInt(key)) / 20.0f;
  // Text and bar are handled separately, so a missing object or component on one does not stop the
  // other from being updated.
  if (auto* label = text ? text->get<engine::Text>() : nullptr)
    label->text = frontend::shortNumber(done * 100.0f) + " %";
  if (auto* fill = bar ? bar->get<engine::Image>() : nullptr) fill->fillAmount = done;
}

void LevelSelectionScript::Episode1Info() {
  showEpisodeInfo(Level1progressText, Level1Progress, keys::LevelInfo);
}
void LevelSelectionScript::Episode2Info() {
  showEpisodeInfo(Level2progressText, Level2Progress, keys::Level1Info);
}

// Returns the episode view to its first entry, hides the next two and all level glows, and stores
// 0 under Episode. List positions that are not configured are ignored by setShown.
void LevelSelectionScript::Episode1Close() {
  playSound(&SoundManager::CrossButtonClickSound);
  frontend::setShown(Episode1view, 0, true);
  frontend::setShown(Episode1view, 1, false);
  frontend::setShown(Episode1view, 2, false);
  frontend::setAllShown(LevelGlows, false);
  engine().settings().setInt(keys::Episode, 0);
}

void LevelSelectionScript::Store() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::goToScene(engine(), "GunSelection");
}

void LevelSelectionScript::BacktoMenu() {
  playSound(&SoundManager::OnButtonPressedSound);
  frontend::goToScene(engine(), "ModeSelection");
}

void LevelSelectionScript::RateUs() {
  playSound(&SoundManager::PlayBackNextClick);
  // The returned link is kept in the registered rateUs field, after the page has been requested.
  rateUs = frontend::openStorePage(engine());
}

void LevelSelectionScript::MoreGames() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "developer2");
}

void LevelSelectionScript::ShowPrivacypolicy() {
  playSound(&SoundManager::PlayBackNextClick);
  frontend::openNamedLink(engine(), "privacy1");
}

void LevelSelectionScript::describe(engine::Describe<LevelSelectionScript>& d) {
  using L = LevelSelectionScript;
  // The sound switch members are inherited, so the shared helper registers them before this screen
  // adds its own. The member pointers must match the names beside them, odd spellings included.
  describeSoundSwitch(d);
  d.field("ModeImages", &L::ModeImages)
      .field("Level1Progress", &L::Level1Progress)
      .field("Level2Progress", &L::Level2Progress)
      .field("Level1progressText", &L::Level1progressText)
      .field("Level2progressText", &L::Level2progressText)
      .field("Episode1view", &L::Episode1view)
      .field("LevelGlows", &L::LevelGlows)
      .field("InGameCurreny", &L::InGameCurreny)
      .field("LevelNumber", &L::LevelNumber)
      .field("rateUs", &L::rateUs)
      .op("SelectedLevel", &L::SelectedLevel)
      .op("Episode1Info", &L::Episode1Info)
      .op("Episode2Info", &L::Episode2Info)
      .op("Episode1Close", &L::Episode1Close)
      .op("Store", &L::Store)
      .op("BacktoMenu", &L::BacktoMenu)
      .op("RateUs", &L::RateUs)
      .op("MoreGames", &L::MoreGames)
      .op("ShowPrivacypolicy", &L::ShowPrivacypolicy);
}

}  // namespace game

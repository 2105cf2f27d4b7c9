// The level screen of the chosen commando episode: completed, next and locked levels, the episode's
// completion, and the level picked before the gun store.
#pragma once

#include <string>
#include <vector>

#include "game/frontend/SoundSwitchScreen.h"
#include "platform/engine/ui/Text.h"

namespace game {

class LevelSelectionScript : public SoundSwitchScreen {
 public:
  std::vector<engine::Ref<engine::SceneObject>> ModeImages;
  engine::Ref<engine::SceneObject> Level1Progress;
  engine::Ref<engine::SceneObject> Level2Progress;
  engine::Ref<engine::SceneObject> Level1progressText;
  engine::Ref<engine::SceneObject> Level2progressText;
  std::vector<engine::Ref<engine::SceneObject>> Episode1view;
  std::vector<engine::Ref<engine::SceneObject>> LevelGlows;
  engine::Ref<engine::Text> InGameCurreny;
  int LevelNumber = 0;
  std::string rateUs;

  void SelectedLevel(int LevelNo);
  void Episode1Info();
  void Episode2Info();
  void Episode1Close();
  void Store();
  void BacktoMenu();
  void RateUs();
  void MoreGames();
  void ShowPrivacypolicy();

  void onCreate() override;
  void onUpdate() override;

  static void describe(engine::Describe<LevelSelectionScript>& d);

 private:
  void markLevels(const engine::SceneObject& view, int completed);
  void showEpisodeInfo(const engine::Ref<engine::SceneObject>& text,
                       const engine::Ref<engine::SceneObject>& bar, const char* key);
};

}  // namespace game

// The game's engine set-up, shared by the executable, the content check and the scenario tests.
#include "game/Setup.h"

#include "game/Registration.h"
#include "game/ads/AdContent.h"
#include "game/sniper/SniperMissions.h"
#include "game/weapon/AimCommand.h"
#include "game/weapon/GunTable.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/content/ContentSceneSource.h"
#include "platform/engine/nav/CoverSpots.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/ArtLibrary.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/script/CommandTable.h"
#include "platform/script/ScriptRunner.h"
#include "platform/touch/TouchControls.h"
#include "platform/tween/TweenSystem.h"

namespace game {

// Every add call below works on the same engine, and the scene source goes in last. Nothing is
// loaded here: startFirstScene asks that source for its first scene, so it must run after this.
void setUpEngine(engine::Engine& engine, const std::filesystem::path& contentDir,
                 const engine::AppInfo& app) {
  // This has to come before addAdServices, because registering also resets the ad defaults that
  // ads.json fills in. In the other order the configured ad values would be lost.
  registerAll(engine.registry());
  engine.app() = app;
  engine.links().setStoreScheme(app.storeScheme);
  touch::addTouchControls(engine);
  engine::UiScreen::of(engine);
  engine::addPhysics(engine);
  // The mask is ~(256 | 8192), or 0xFFFFDEFF: every layer bit is set except 8 and 13.
  engine::addNavigation(engine).solidLayers = navigationSolidLayers();
  engine::addCover(engine);
  engine::addAudio(engine, contentDir);
  engine::addArt(engine, contentDir);
  tween::addTweens(engine);
  addAdServices(engine, contentDir);
  addGunTable(engine, contentDir);
  addSniperMissions(engine, contentDir);
  engine.setSceneSource(std::make_unique<engine::ContentSceneSource>(contentDir));
}

void setUpEngine(engine::Engine& engine, const std::filesystem::path& contentDir) {
  // app.json is read before the other overload begins, so if reading it throws, the engine has not
  // been touched yet.
  setUpEngine(engine, contentDir, engine::loadAppInfo(contentDir / "app.json"));
}

const script::CommandTable& scriptCommands() {
  // Built once, on the first call, and kept until the program ends, so callers may hold on to the
  // reference. The game's commands go into a copy of the standard table.
  static const script::CommandTable table = [] {
    script::CommandTable t = script::CommandTable::standard();
    addWeaponCommands(t);
    return t;
  }();
  return table;
}

void startFirstScene(engine::Engine& engine) {
  engine.loadScene(engine.sceneSource()->firstScene());
  // One step of the script runner's frame length, so a script starts with the scene already in
  // place.
  engine.step(script::ScriptRunner::kFrameTime);
}

}  // namespace game

// The sniper controller: the rifle and its bullets, the icons, the scope, and the failures.
#include "game/sniper/SniperController.h"

#include <algorithm>

#include "game/frontend/ScreenActions.h"
#include "game/sniper/MissionFlow.h"
#include "game/sniper/Targets.h"
#include "game/sniper/levelManager.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Text.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponInventory.h"
#include "platform/touch/TouchControls.h"

namespace game {

namespace {
// Runs the rifle side of a sniper mission: it deals out the mission's bullets, raises and lowers
// the scope, and decides when the mission is lost. onCreate settles the rifle slot first, because
// the scope overlay, the model parts and the weapon all follow from it. After that onUpdate copies
// the touch toggle into the scope each frame and watches for an empty rifle. Failures reported
// from outside go through recordFailure and fail, which share one recorded outcome with
// recordCompletion, so a mission can't be both won and lost.
constexpr int kIcons = 10;
constexpr float kUnzoomed = 20;
constexpr float kPanelDelay = 3, kFreezeDelay = 3, kHostageDelay = 2, kScopeSuspension = 2.7f;
}  // namespace

engine::Ref<SniperController> SniperController::instance;
bool SniperController::stopBool = false;
bool SniperController::reloadBool = false;

// Class-wide values outlive a single controller, so a suspension still set in stopBool would
// otherwise keep the next controller's scope from answering the toggle.
void SniperController::resetStatics() {
  instance = nullptr;
  stopBool = false;
  reloadBool = false;
}

// ---- set-up ----------------------------------------------------------------------------------

void SniperController::onCreate() {
  instance = this;
  bulletIndex = levelManager::finalLevelIndex;
  if (engine::SceneObject* header = engine().find("missionFailHeader")) missionFailHeader = header;
  ai.clear();
  for (kit::NpcBrain* brain : engine().findAll<kit::NpcBrain>()) ai.emplace_back(brain);

  auto* inventory = fpsWeapon ? fpsWeapon->get<kit::WeaponInventory>() : nullptr;
  // Slots count from 1 while the lists count from 0, hence index - 1 throughout; slot 3 is
  // sniper[2] and sniperImage[2].
  index = inventory ? inventory->startingSlot : 1;
  // A stored rifle the rack doesn't have arms the first one.
  if (index < 1 || index > static_cast<int>(sniper.size()) || !sniper[index - 1]) {
    index = 1;
    // Keeps the inventory on the same rifle as index; otherwise the overlay and bullets would
    // belong to another weapon than the one held.
    if (inventory) inventory->selectWeapon(index);
  }
  frontend::setShown(slider, false);

  // Collects the parts of the chosen rifle that are hidden while the player looks through the
  // scope, inactive ones included.
  models.clear();
  engine::SceneObject* rifle = frontend::entry(sniper, index - 1);
  if (rifle) {
    std::vector<Remove*> parts;
    rifle->getAllInChildren(parts, true);
    for (Remove* part : parts) models.emplace_back(part);
  }
  frontend::setShown(missionFailedPanel, false);

  WB = rifle ? rifle->get<WeaponBehavior>() : nullptr;
  // A mission the bullet list doesn't have gets that list's last entry.
  int bulletsForMission = levelBullets.empty() ? 0
                          : levelBullets[static_cast<std::size_t>(std::clamp<long long>(
                                bulletIndex, 0, static_cast<long long>(levelBullets.size()) - 1))];
  // Two counts start equal: this one drives the icons, the weapon's own decides when the bullets
  // are spent. An empty bullet list gives 0, which onUpdate treats as out of bullets as soon as it
  // knows of a target left.
  ammo = bulletsForMission;
  if (WB) WB->ammo = bulletsForMission;
  bulletFire();

  engine::Ref<SniperController> self(this);
  // The report is class-wide, so the callback checks that its controller still exists and ignores
  // players outside sniper mode.
  kit::PlayerController::deathReport = [self](kit::PlayerController& player) {
    if (self && player.sniperMode) self->playerDie();
  };
}

void SniperController::onDestroy() {
  // A newer controller has already put its own report in place and become the instance; clearing
  // it here would leave that one deaf to the player's death.
  if (instance.get() == this) kit::PlayerController::deathReport = nullptr;
}

// ---- bullets and the scope -------------------------------------------------------------------

void SniperController::bulletFire() {
  // Ten icons stand for the last ten bullets: with 7 left, icons 0 to 2 are hidden, and with 12
  // left none is. Icons are only ever hidden here, so raising ammo later doesn't bring them back.
  bulletUI = std::clamp(kIcons - ammo, 0, kIcons);
  for (int i = 0; i < bulletUI; ++i) frontend::setShown(bullets, i, false);
}

void SniperController::shotFired() {
  --ammo;
  bulletFire();
  engine::runBindings(afterShot, *this);
}

// Null when the slot has no overlay, so both scope methods test it.
engine::SceneObject* SniperController::overlay() const { return frontend::entry(sniperImage, index - 1); }

static kit::PlayerController* playerOf(const SniperController::Obj& fpsWeapon) {
  return fpsWeapon ? fpsWeapon->getInParent<kit::PlayerController>() : nullptr;
}

// Runs on every frame with the toggle on, so it may only set states, never switch them over.
void SniperController::raiseScope() {
  frontend::setShown(slider, true);
  for (auto& part : models)
    if (part) part->object().setActive(false);
  if (engine::SceneObject* o = overlay()) o->setActive(true);
  if (auto* player = playerOf(fpsWeapon)) player->scopeRaised = true;
}

void SniperController::lowerScope() {
  if (engine::SceneObject* o = overlay()) o->setActive(false);
  for (auto& part : models)
    if (part) part->object().setActive(true);
  frontend::setShown(slider, false);
  // Resetting the slider makes each new look through the scope start at 20, unless onUpdate puts a
  // kept zoom back.
  if (zoomSlider) zoomSlider->value = kUnzoomed;
  if (auto* player = playerOf(fpsWeapon)) player->scopeRaised = false;
}

void SniperController::onUpdate() {
  // Under a result panel the scope toggle lets go, so the scope stays down behind it.
  if (complete() || (missionFailedPanel && missionFailedPanel->activeSelf())) touch::TouchControls::setScopeOn(false);
  // While the game stands still (the pause panel is up) the scope stays as it is, its slider hidden
  // by the panel.
  if (engine().time().timeScale <= 0) return;
  if (!stopBool) {
    if (touch::TouchControls::scopeOn()) {
      raiseScope();
      // Back up after a shot: at the zoom the player had before it.
      if (zoomSlider && keptZoom_) zoomSlider->value = *keptZoom_;
    } else {
      lowerScope();
    }
    // A kept zoom is good for the first frame after the suspension only; if the toggle is off by
    // then, it is dropped.
    keptZoom_.reset();
  }
  // Comes after the scope step so the weapon gets a restored or reset zoom in the same frame.
  if (WB && zoomSlider) WB->zoomFOV = zoomSlider->value;
  if (!ced) ced = engine().findFirst<checkEnemyDead>();

  bool targetsLeft = ced && gamePlayManager::enemyCount < ced->totalEnemies;
  // A last bullet that kills the last target must not lose the mission: with 2 targets and 2 kills
  // targetsLeft is false. A shot innocent is left out because killInnocent has its own panel on
  // the way.
  if (WB && WB->ammo <= 0 && !once && targetsLeft && !innocent) {
    once = true;
    WB->bulletsLeft = 0;
    fail(OutOfBullets);
    calm();
  }
}

// Called again during a suspension, it keeps the first zoom, since the slider has already gone
// back to 20.
void SniperController::sliderHide2() {
  // The zoom of a raised scope is kept while the scope is down (its slider reads the resting 20).
  if (!stopBool && zoomSlider && touch::TouchControls::scopeOn()) keptZoom_ = zoomSlider->value;
  stopBool = true;
  lowerScope();
  invoke(&SniperController::clearStop, kScopeSuspension);
}

// ---- failures --------------------------------------------------------------------------------

bool SniperController::recordFailure() {
  if (outcome_ == Outcome::Complete) return false;
  outcome_ = Outcome::Failed;
  return true;
}

bool SniperController::recordCompletion() {
  if (outcome_ == Outcome::Failed) return false;
  outcome_ = Outcome::Complete;
  return true;
}

void SniperController::fail(Reason reason) {
  if (!recordFailure()) return;
  frontend::setShown(missionFailedPanel, true);
  // The panel covers the game: the touch controls go, as they do for the completion panel, so none
  // shows through or round its edges.
  if (engine::SceneObject* controls = engine().find("Touch-Panel")) controls->setActive(false);
  if (missionFailHeader)
    if (auto* text = missionFailHeader->get<engine::Text>())
      if (static_cast<std::size_t>(reason) < missionFailedString.size()) text->text = missionFailedString[reason];
  invoke(&SniperController::ShowFailAd, kFreezeDelay);
}

// Stops game time, three seconds after the panel appears; from then on onUpdate returns before its
// scope and bullet steps.
void SniperController::ShowFailAd() { engine().time().timeScale = 0; }

// Every brain of the mission stands down, those shown after the controller's creation included.
void SniperController::calm() {
  auto standDown = [](kit::NpcBrain& brain) {
    brain.shootRange = brain.attackRange = brain.listenRange = brain.sightRange = 1;
    brain.heardPlayer = brain.seesPlayer = false;
  };
  for (auto& brain : ai)
    if (brain) standDown(*brain);
  engine().forEach<kit::NpcBrain>(standDown);
}

// The brains stand down even when fail() refuses because the mission is already complete.
void SniperController::playerDie() {
  fail(PlayerDied);
  calm();
}

// Sets innocent before anything else, so an empty rifle can't replace this reason during the three
// seconds before the panel.
void SniperController::killInnocent() {
  innocent = true;
  if (recordFailure()) invoke(&SniperController::killIn, kPanelDelay);
}

void SniperController::killIn() { fail(ShotInnocent); }

void SniperController::killOfficer() {
  if (recordFailure()) invoke(&SniperController::killPolice, kPanelDelay);
}

void SniperController::killPolice() { fail(ShotOfficer); }

void SniperController::escape() { fail(TargetEscaped); }

// Leaves early on a completed mission, because fail() would only hold back the panel and the
// officers would still get their "kill" flag.
void SniperController::PoliceMissionFail() {
  if (complete()) return;
  fail(PoliceOverrun);
  for (engine::SceneObject* officer : engine().findWithTag("police")) setAnimFlag(officer, "kill", true);
  engine().forEach<kit::NpcBrain>([](kit::NpcBrain& brain) { brain.huntPlayer = false; });
}

void SniperController::innocentDies() { fail(InnocentKilled); }

// The loss counts now but shows two seconds later, and the game freezes three seconds after that,
// five in all.
void SniperController::inncentDiesTime() {
  if (recordFailure()) invoke(&SniperController::innocentDies, kHostageDelay);
}

void SniperController::bombBlast() { fail(BombWentOff); }

// The kept zoom and the recorded outcome are not registered, so they stay internal to a run.
void SniperController::describe(engine::Describe<SniperController>& d) {
  d.field("fpsWeapon", &SniperController::fpsWeapon)
      .field("index", &SniperController::index)
      .field("sniper", &SniperController::sniper)
      .field("sniperImage", &SniperController::sniperImage)
      .field("models", &SniperController::models)
      .field("slider", &SniperController::slider)
      .field("zoomSlider", &SniperController::zoomSlider)
      .field("levelBullets", &SniperController::levelBullets)
      .field("bulletIndex", &SniperController::bulletIndex)
      .field("ammo", &SniperController::ammo)
      .field("bullets", &SniperController::bullets)
      .field("bulletUI", &SniperController::bulletUI)
      .field("WB", &SniperController::WB)
      .field("missionFailedPanel", &SniperController::missionFailedPanel)
      .field("missionFailHeader", &SniperController::missionFailHeader)
      .field("missionFailedString", &SniperController::missionFailedString)
      .field("ced", &SniperController::ced)
      .field("ai", &SniperController::ai)
      .field("once", &SniperController::once)
      .field("innocent", &SniperController::innocent)
      .field("manager", &SniperController::manager)
      .field("afterShot", &SniperController::afterShot)
      .op("bulletFire", &SniperController::bulletFire)
      .op("playerDie", &SniperController::playerDie)
      .op("killInnocent", &SniperController::killInnocent)
      .op("killIn", &SniperController::killIn)
      .op("killOfficer", &SniperController::killOfficer)
      .op("killPolice", &SniperController::killPolice)
      .op("escape", &SniperController::escape)
      .op("PoliceMissionFail", &SniperController::PoliceMissionFail)
      .op("innocentDies", &SniperController::innocentDies)
      .op("inncentDiesTime", &SniperController::inncentDiesTime)
      .op("bombBlast", &SniperController::bombBlast)
      .op("sliderHide2", &SniperController::sliderHide2)
      .op("ShowFailAd", &SniperController::ShowFailAd);
}

}  // namespace game

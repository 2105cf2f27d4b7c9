// The car, the case swap, the gun exchange and the typed briefing.
#include "game/sniper/MissionEvents.h"

#include "game/ambient/Spinners.h"
#include "game/frontend/ScreenActions.h"
#include "game/sniper/SniperController.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/nav/NavAgent.h"
#include "platform/engine/physics/Collider.h"

namespace game {

namespace {
// Plays four scripted scenes that share no state. Trigger volumes set off the car's stop, the case
// swap and the gun exchange, while the briefing starts typing as soon as its component is created.
// The car and the case swap advance through chains of delayed calls, in which one step schedules a
// later one. The shots and the typing are routines that wait between steps and run alongside the
// rest.
constexpr float kPersonShows = 3, kPersonWalks = 2, kCarDrivesOn = 5;
constexpr float kSwapDelay = 2, kWalkAwayDelay = 1;
constexpr int kShots = 3;
}  // namespace

// ---- the car ---------------------------------------------------------------------------------

void carMover::onUpdate() {
  if (!move) return;
  engine::Vec3 p = transform().position();
  // Scaling by deltaTime ties the distance to elapsed time instead of frame count: at speed 4, a
  // frame of 0.05 moves the car by 0.2.
  p.x -= speed * time().deltaTime;
  transform().setPosition(p);
}

void carMover::spinWheels(bool on) {
  for (auto& wheel : wheels)
    if (wheel) wheel->race = on;
}

// Both follow-ups are scheduled at the stop, so their delays count from the same moment. The man
// appears at 3, his walk starts 2 later at 5, and the car also drives on at 5. Changing one delay
// shifts these against each other.
void carMover::onTriggerEnter(engine::Collider& other) {
  if (other.object().compareTag("turn")) turn = true;
  if (!other.object().compareTag("carStop")) return;
  move = false;
  spinWheels(false);
  invoke(&carMover::carTrue, kCarDrivesOn);
  invoke(&carMover::personTrue, kPersonShows);
}

void carMover::personTrue() {
  frontend::setShown(enemySuitCase, true);
  invoke(&carMover::playAnim, kPersonWalks);
}

// Agent and animator are looked up separately, so a man with just one of them still gets that half
// of the change.
void carMover::playAnim() {
  if (!enemySuitCase) return;
  if (auto* agent = enemySuitCase->get<engine::NavAgent>()) agent->speed = 1;
  if (auto* anim = enemySuitCase->getInChildren<engine::Animator>()) {
    anim->setBool("idle", false);
    anim->setBool("walk", true);
  }
}

void carMover::carTrue() {
  move = true;
  spinWheels(true);
}

void carMover::describe(engine::Describe<carMover>& d) {
  d.field("move", &carMover::move)
      .field("speed", &carMover::speed)
      .field("wheels", &carMover::wheels)
      .field("enemySuitCase", &carMover::enemySuitCase)
      .field("turn", &carMover::turn)
      .field("turnSpeed", &carMover::turnSpeed)
      .field("smoothTurn", &carMover::smoothTurn)
      .field("turnFloat", &carMover::turnFloat)
      .op("personTrue", &carMover::personTrue)
      .op("playAnim", &carMover::playAnim)
      .op("carTrue", &carMover::carTrue);
}

// ---- the case swap ---------------------------------------------------------------------------

void suitCaseExchange::onCreate() {
  frontend::setShown(innocentSuitCase, true);
  frontend::setShown(enemySuitCase, false);
}

void suitCaseExchange::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Flesh")) return;
  // Comparing for equality starts the swap once: from the default index of 0, the second "Flesh"
  // collider schedules it, and a third raises index to 3 without effect.
  if (++index == 2) invoke(&suitCaseExchange::exchangeBags, kSwapDelay);
}

void suitCaseExchange::exchangeBags() {
  frontend::setShown(innocentSuitCase, false);
  frontend::setShown(enemySuitCase, true);
  invoke(&suitCaseExchange::walkTrue, kWalkAwayDelay);
}

// Both carriers walk off under their walking animation.
void suitCaseExchange::walkTrue() {
  walk = true;
  for (const auto& bag : {innocentSuitCase, enemySuitCase}) {
    // The search goes upward from the case to find the animator of whoever carries it. An empty
    // reference or a case without such an animator is skipped, and the other carrier still walks.
    auto* carrier = bag ? bag->getInParent<engine::Animator>() : nullptr;
    if (!carrier) continue;
    carrier->setBool("idle", false);
    carrier->setBool("walk", true);
    // Root motion lets the walking animation move the carrier, as no code here changes its
    // position.
    carrier->applyRootMotion = true;
  }
}

void suitCaseExchange::describe(engine::Describe<suitCaseExchange>& d) {
  d.field("innocentSuitCase", &suitCaseExchange::innocentSuitCase)
      .field("enemySuitCase", &suitCaseExchange::enemySuitCase)
      .field("index", &suitCaseExchange::index)
      .field("anim", &suitCaseExchange::anim)
      .field("walk", &suitCaseExchange::walk)
      .op("exchangeBags", &suitCaseExchange::exchangeBags)
      .op("walkTrue", &suitCaseExchange::walkTrue);
}

// ---- the gun exchange ------------------------------------------------------------------------

void gunExchange::onTriggerEnter(engine::Collider& other) {
  if (!other.object().compareTag("Flesh")) return;
  frontend::setShown(runnerGun, false);
  frontend::setShown(idleGun, true);
  // The routine spaces out the shots by itself, so the hostages' reaction below doesn't wait for
  // the last one.
  startRoutine("fireAudio", fireAudio());
  for (auto& hostage : innocent) {
    if (!hostage) continue;
    hostage->setBool("kill", true);
    hostage->applyRootMotion = true;
  }
  if (SniperController::instance) SniperController::instance->innocentDies();
}

engine::Routine gunExchange::fireAudio() {
  for (int shot = 0; shot < kShots; ++shot) {
    if (ad) ad->play();
    // The wait runs after the last shot too, and also when no audio source is set, so the length
    // of the routine stays the same.
    co_await engine::seconds(1);
  }
}

void gunExchange::describe(engine::Describe<gunExchange>& d) {
  d.field("runnerGun", &gunExchange::runnerGun)
      .field("idleGun", &gunExchange::idleGun)
      .field("innocent", &gunExchange::innocent)
      .field("ad", &gunExchange::ad);
}

// ---- the typed briefing ----------------------------------------------------------------------

void textTyper::onCreate() {
  engine().time().timeScale = 1;
  if (textComp) textComp->text.clear();
  startRoutine("TypeText", TypeText());
}

engine::Routine textTyper::TypeText() {
  // Only the first message is typed. The routine holds its own copy, so a change to the list
  // during the waits can't disturb the positions. An empty list gives an empty text, which skips
  // the loop and enables the button at once.
  const std::string text = message.empty() ? std::string() : message.front();
  for (std::size_t at = 0; at < text.size();) {
    // A letter is a whole UTF-8 sequence: its lead byte and the continuation bytes after it.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    // Appending whole letters keeps the label valid UTF-8 at each pause. For the bytes C3 A9 21,
    // the first pass appends two bytes and moves to 2, and the second appends the last one.
    if (textComp) textComp->text.append(text, at, end - at);
    at = end;
    // Waiting for a frame as well keeps letters on separate frames even when letterPause is 0.
    co_await engine::nextFrame();
    co_await engine::seconds(letterPause);
  }
  if (NextButton) NextButton->interactable = true;
}

void textTyper::Next() {
  frontend::setShown(MissionScreen, false);
  frontend::setShown(GameplayOBJ, true);
}

void textTyper::describe(engine::Describe<textTyper>& d) {
  d.field("message", &textTyper::message)
      .field("textComp", &textTyper::textComp)
      .field("letterPause", &textTyper::letterPause)
      .field("NextButton", &textTyper::NextButton)
      .field("MissionScreen", &textTyper::MissionScreen)
      .field("GameplayOBJ", &textTyper::GameplayOBJ)
      .field("typeSound1", &textTyper::typeSound1)
      .field("typeSound2", &textTyper::typeSound2)
      .op("Next", &textTyper::Next);
}

}  // namespace game

// The autopilot's senses (camera rays, the HUD), its hands (look drags, the stick, the buttons) and
// its plans: menus, then a commando fight or a sniper mission.
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "game/autopilot/SniperPilot.h"
#include "game/commando/MiniMap.h"
#include "game/commando/Pickups.h"
#include "game/core/GameManager.h"
#include "game/core/Keys.h"
#include "game/weapon/WeaponBehavior.h"
#include "platform/engine/Random.h"
#include "platform/engine/nav/Navigation.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/Crosshair.h"
#include "platform/kit/HitBox.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/touch/TouchControls.h"

namespace game::autopilot {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265f;
constexpr float kDegrees = 180.0f / kPi;
constexpr double kMenuStepSeconds = 40;  // the longest a menu may keep the bot waiting for a button
constexpr double kTapPause = 0.35;       // a person's pause between taps
constexpr float kSightRange = 250;
constexpr float kEngageDistance = 26;   // nearer than this the bot stands and fires
constexpr float kBackOffDistance = 17;  // nearer than this it steps back while it fires
constexpr float kFireDistance = 45;     // farther than this it only closes in
constexpr float kHurtHealth = 55;       // below this a health pickup seen is worth the walk
constexpr float kHeadShotDistance = 30;  // nearer than this the bot aims for the head
constexpr double kHeadPatience = 3;      // seconds it waits for the head before it takes the body
constexpr double kPatienceUnderFire = 3;  // seconds a target it cannot hurt keeps it while it is hit
constexpr float kCloseThreat = 10;       // an enemy nearer than this is turned on at once

float wrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

float lengthOf(Vec2 v) { return std::hypot(v.x, v.y); }
float yawOf(Vec3 d) { return std::atan2(d.x, d.z) * kDegrees; }
float pitchOf(Vec3 d) {
  float l = d.length();
  return l > 0 ? std::asin(std::clamp(d.y / l, -1.0f, 1.0f)) * kDegrees : 0;
}

engine::SceneObject* activeNamed(const engine::Engine& e, const std::string& name) {
  for (engine::SceneObject* o : e.allObjects())
    if (o->name == name && o->activeInHierarchy() && !o->destroyQueued()) return o;
  return nullptr;
}

bool shown(const engine::Engine& e, const std::string& name) { return activeNamed(e, name) != nullptr; }

bool livingEnemy(const kit::NpcHealth* npc) {
  return npc && !npc->dead && !npc->isCompanion && npc->hitPoints > 0;
}

// The way through a point of the view: `at` from -1 to 1 across and up the screen.
Vec3 viewRay(const engine::Camera& cam, Vec2 screen, Vec2 at) {
  const engine::Transform& t = cam.transform();
  float tanY = std::tan(cam.fieldOfView * 0.5f / kDegrees), tanX = tanY * screen.x / screen.y;
  return (t.forward() + t.right() * (at.x * tanX) + t.up() * (at.y * tanY)).normalized();
}

}  // namespace

std::optional<Level> Level::parse(const std::string& text) {
  auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  std::string scene = text.substr(0, colon), number = text.substr(colon + 1);
  if (number.empty() || number.size() > 2 || !std::all_of(number.begin(), number.end(), ::isdigit))
    return std::nullopt;
  int index = std::stoi(number);
  if ((scene == "Smokefactory" || scene == "DustIndia") && index <= 14)
    return Level{Kind::Commando, scene, index};
  if (scene == "NightSniper" && index <= 24) return Level{Kind::Sniper, scene, index};
  return std::nullopt;
}

std::optional<Skill> Skill::parse(const std::string& name) {
  if (name == "expert") return expert();
  if (name == "novice") return novice();
  return std::nullopt;
}

std::string Report::header() {
  return "level            outcome  time(s)  shots  hits  head  damage  kills  partner  how it ended";
}

std::string Report::line() const {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-16s %-7s %8.1f %6d %5d %5d %7.0f %6d %8d  %s", level.c_str(),
                won ? "won" : "lost", gameSeconds, shots, hits, headShots, damageTaken, kills, companionKills,
                why.c_str());
  return buf;
}

void prepareSettings(engine::Settings& settings, const Level& level) {
  // A player's data folder may hold more progress than the level needs: it is never taken away.
  auto atLeast = [&settings](const std::string& key, int value) {
    if (!settings.hasKey(key) || settings.getInt(key) < value) settings.setInt(key, value);
  };
  if (level.kind == Level::Kind::Sniper) {
    atLeast(keys::levelIndex, level.index + 1);
  } else {
    atLeast(level.scene == "Smokefactory" ? keys::LevelInfo : keys::Level1Info, level.index);
  }
}

// ---- the mind ----------------------------------------------------------------------------------

struct Autopilot::Mind {
  enum class Phase { Menus, Loading, Fighting, Done };

  struct Seen {
    engine::Ref<kit::NpcHealth> npc;
    Vec3 point;       // where the ray met the body
    float angle = 0;  // from the view's centre, degrees
    float distance = 0;
    // Found by a closer look at the target: the middle of the head and of the trunk, where seen.
    std::optional<Vec3> head, trunk;
  };

  Mind(engine::Engine& e, Level l, Skill s) : engine(e), level(std::move(l)), skill(s), random(s.seed) {}

  engine::Engine& engine;
  Level level;
  Skill skill;
  engine::Random random;

  Phase phase = Phase::Menus;
  std::deque<std::string> taps;
  double waitingSince = 0, lastTap = -1;
  double fightStart = 0;
  Report report;

  // The look: pixels to degrees, learnt from what each drag did.
  float degreesPerPixel = 0.3f;
  Vec2 lastDrag;
  float lastYaw = 0, lastPitch = 0;
  bool haveLast = false;

  // Targets.
  std::vector<Seen> seen;
  engine::Ref<kit::NpcHealth> target;
  double targetSince = 0;
  Vec2 aimOffset;  // degrees off the body the first lay lands, settling over time
  std::optional<Vec3> lastSeenAt;
  double lastSeenTime = -100;
  int fireFrames = 0;
  double emptySince = -1;
  // A target that takes no harm for long is left alone for a while: out of the gun's reach, behind
  // something the rays see past, or where no way leads.
  double harmedAt = 0;
  double lastMarker = -1;  // when the hit marker last flashed: its own hit
  std::map<const kit::NpcHealth*, double> leftAlone;  // until when
  // The way to a far target, walked with the view kept on it.
  std::vector<Vec3> chase;
  std::size_t chaseCorner = 0;
  double chaseMadeAt = -100;
  Vec3 chaseFrom;
  double chaseCheck = 0;

  // Moving.
  std::vector<Vec3> path;
  std::size_t corner = 0;
  std::vector<Vec3> goals;  // places to look around, nearest first as they are visited
  std::vector<bool> visited;
  double pathMadeAt = -100;
  bool towardMap = false;  // the way leads to an enemy seen on the mini map, who may be moving
  std::optional<Vec3> mapDot, mapGoal;  // where the map showed him (on the ground) and where the way ends
  float climb = 0;              // metres above the ground the place over the dot is looked for
  Vec3 stuckFrom;
  double stuckCheck = 0;
  float scanTurned = 0;
  double scanDone = -100;  // when it last turned to look round
  float lastHealth = -1;
  double lastHurt = -100;

  // Pickups seen lying about: health for when hurt, guns for when out of ammunition.
  std::vector<engine::Ref<engine::SceneObject>> healthPickups, gunPickups;
  bool outOfAmmo = false;

  static void remember(std::vector<engine::Ref<engine::SceneObject>>& list, engine::SceneObject& o) {
    for (auto& r : list)
      if (r.get() == &o) return;
    list.emplace_back(&o);
  }

  // The nearest of those still there.
  std::optional<Vec3> nearest(std::vector<engine::Ref<engine::SceneObject>>& list, Vec3 from) {
    std::erase_if(list,
                  [](const engine::Ref<engine::SceneObject>& r) { return !r || !r->activeInHierarchy(); });
    std::optional<Vec3> best;
    for (auto& r : list) {
      Vec3 p = r->transform.position();
      if (!best || distance(p, from) < distance(*best, from)) best = p;
    }
    return best;
  }

  // Reporting.
  int lastBullets = -1;
  double countedMarker = -1;
  std::set<const kit::NpcHealth*> tallied;

  // What the fight reads every frame, found again only now and then: walking every component of a
  // map for each of them each frame would cost more than the frame itself.
  engine::Ref<engine::Camera> camera;
  engine::Ref<kit::PlayerController> playerRef;
  engine::Ref<WeaponBehavior> weaponRef;
  engine::Ref<engine::SceneObject> successScreen, failScreen;
  std::vector<engine::Ref<kit::NpcHealth>> npcs;
  engine::Ref<engine::SceneObject> miniMap;
  engine::Ref<kit::Crosshair> crosshairMark;

  // The mini map, north up: its enemy dots (red) against the player's own, in pixels, at the
  // metres a pixel is worth that the map shows.

  static std::optional<Vec2> dotAt(const engine::SceneObject& o) {
    if (!showing(&o)) return std::nullopt;
    auto* r = o.get<engine::RectTransform>();
    return r ? std::optional<Vec2>(r->anchoredPosition) : std::nullopt;
  }

  // Where the nearest enemy on the mini map stands, on the ground about the player's feet.
  std::optional<Vec3> enemyOnMap(Vec3 feet) {
    engine::SceneObject* map = miniMap.get();
    if (!showing(map)) return std::nullopt;
    std::optional<Vec2> me;
    for (engine::SceneObject* c : map->transform.children())
      if (c->name == "Player") me = dotAt(*c);
    const auto* scale = map->get<MiniMap>();
    if (!me || !scale) return std::nullopt;
    float metresPerPixel = scale->metresPerPixel();
    std::optional<Vec2> best;
    for (engine::SceneObject* c : map->transform.children()) {
      auto* image = c->get<engine::Image>();
      auto at = c->name.starts_with("Dot") && image ? dotAt(*c) : std::nullopt;
      // The enemies' dots are red; the companion's is blue.
      if (!at || image->color.r < 0.7f || image->color.b > 0.5f) continue;
      if (!best || lengthOf(*at - *me) < lengthOf(*best - *me)) best = *at;
    }
    if (!best) return std::nullopt;
    Vec2 off = (*best - *me) * metresPerPixel;
    return Vec3{feet.x + off.x, feet.y, feet.z + off.y};
  }

  static bool showing(const engine::SceneObject* o) { return o && o->activeInHierarchy() && !o->destroyQueued(); }

  void findAgain() {
    bool due = engine.time().frameCount % 30 == 0;
    auto* cam = camera.get();
    if (due || !cam || !cam->enabled() || !showing(&cam->object())) camera = engine::Camera::main(engine);
    if (due || !playerRef) playerRef = engine.findFirst<kit::PlayerController>();
    if (due || !showing(weaponRef ? &weaponRef->object() : nullptr)) weaponRef = engine.findFirst<WeaponBehavior>();
    if (!due && successScreen && failScreen) return;
    for (engine::SceneObject* o : engine.allObjects()) {
      if (o->name == "SuccessScreen") successScreen = o;
      if (o->name == "LevelFail") failScreen = o;
    }
    npcs.clear();
    engine.forEach<kit::NpcHealth>([&](kit::NpcHealth& n) { npcs.emplace_back(&n); });
    if (auto* map = engine.findFirst<MiniMap>()) miniMap = &map->object();
    if (auto* mark = engine.findFirst<kit::Crosshair>()) crosshairMark = mark;
  }

  // Gestures that take several frames (a swipe): one step a frame, before anything else is done.
  std::deque<std::function<void()>> gesture;
  int swipes = 0;

  touch::TouchControls& controls() { return touch::addTouchControls(engine); }

  // A finger's swipe across the screen from one point to another, over a fifth of a second.
  void swipe(Vec2 from, Vec2 to) {
    engine::UiScreen& screen = engine::UiScreen::of(engine);
    gesture.push_back([this, &screen, from] {
      controls().setPointer(true, from);
      screen.pointerDown(engine::UiScreen::kTapPointer, from);
    });
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
      Vec2 p = from + (to - from) * (static_cast<float>(i) / kSteps);
      gesture.push_back([this, &screen, p] {
        controls().setPointer(true, p);
        screen.pointerDrag(engine::UiScreen::kTapPointer, p);
      });
    }
    gesture.push_back([this, &screen, to] {
      controls().setPointer(false, to);
      screen.pointerUp(engine::UiScreen::kTapPointer, to);
    });
  }
  double now() const { return engine.time().unscaledTime; }

  void step() {
    if (!gesture.empty()) {
      gesture.front()();
      gesture.pop_front();
      return;
    }
    switch (phase) {
      case Phase::Menus:
        menus();
        break;
      case Phase::Loading:
        loading();
        break;
      case Phase::Fighting:
        if (level.kind == Level::Kind::Sniper)
          snipe();
        else
          fight();
        break;
      case Phase::Done:
        break;
    }
  }

  // ---- menus ----

  void planMenus() {
    if (level.kind == Level::Kind::Commando) {
      taps = {"Play", level.scene == "Smokefactory" ? "mode1" : "mode2",
              "Mission" + std::to_string(level.index), "GoTOGameplay"};
    } else {
      taps = sniperMenuTaps(level.index);
    }
    waitingSince = now();
  }

  // Taps the button where a finger would: at the middle of its rectangle, if nothing covers it.
  bool tapButton(const std::string& name) {
    engine::UiScreen& screen = engine::UiScreen::of(engine);
    std::optional<Vec2> at;
    screen.forEachInDrawOrder([&](engine::SceneObject& o, const engine::UiFrame& f) {
      if (o.name != name || !f.placed) return;
      auto* b = o.get<engine::Button>();
      if (b && b->interactable && b->enabled()) at = f.onScreen().center();
    });
    if (!at) return false;
    engine::SceneObject* hit = screen.hitTest(*at);
    bool reachable = false;
    for (engine::SceneObject* p = hit; p && !reachable; p = p->parent()) reachable = p->name == name;
    if (!reachable) return false;
    controls().setPointer(true, *at);
    controls().setPointer(false, *at);
    screen.tap(*at);
    return true;
  }

  bool exists(const std::string& name) const {
    for (engine::SceneObject* o : engine.allObjects())
      if (o->name == name && o->get<engine::Button>()) return true;
    return false;
  }

  void menus() {
    if (taps.empty()) {
      phase = Phase::Loading;
      waitingSince = now();
      return;
    }
    if (now() - lastTap < kTapPause) return;
    if (tapButton(taps.front())) {
      taps.pop_front();
      lastTap = now();
      waitingSince = now();
      swipes = 0;
    } else if (now() - waitingSince > 1.5 + swipes && swipes < 6 && exists(taps.front())) {
      // A button there but not to be pressed yet: the pages of a carousel move it into reach,
      // leftwards first, then back the other way.
      Vec2 size = engine::UiScreen::sizeOf(engine);
      Vec2 a{size.x * 0.7f, size.y * 0.6f}, b{size.x * 0.3f, size.y * 0.6f};
      if (swipes < 3)
        swipe(a, b);
      else
        swipe(b, a);
      ++swipes;
    } else if (now() - waitingSince > kMenuStepSeconds) {
      finish(false, "no button \"" + taps.front() + "\" to tap in scene " + engine.scene().name());
    }
  }

  void loading() {
    // A glance at the screen every tenth of a second is all a person waiting for a level gives it.
    if (engine.time().frameCount % 6 != 0) return;
    bool there = engine.scene().name() == level.scene;
    // Play starts when the touch controls show: the cut scene, if any, is over.
    if (there && shown(engine, "Touch-Panel") && engine::Camera::main(engine)) {
      phase = Phase::Fighting;
      fightStart = now();
      planGoals();
      return;
    }
    // The opening cut scene asks for a tap to go on.
    if (there && now() - lastTap > kTapPause && tapButton("jumpAndmove")) lastTap = now();
    if (now() - waitingSince > kMenuStepSeconds) finish(false, "the level never started");
  }

  // ---- the sniper mission ----

  std::unique_ptr<SniperPilot> sniper;

  void snipe() {
    if (!sniper)
      sniper = std::make_unique<SniperPilot>(engine, skill, [this](Vec2 a, Vec2 b) { swipe(a, b); });
    findAgain();
    tally();
    if (auto outcome = sniper->step(report)) finish(outcome->won, outcome->why);
  }

  // ---- the fight ----

  void finish(bool won, const std::string& why) {
    controls().setStick({});
    controls().setHeld(touch::Control::Fire, false);
    report.won = won;
    report.why = why;
    report.gameSeconds = phase == Phase::Fighting ? now() - fightStart : 0;
    phase = Phase::Done;
  }

  kit::PlayerController* player() const { return playerRef.get(); }

  void tally() {
    if (auto* w = weaponRef.get()) {
      if (lastBullets >= 0 && w->bulletsLeft < lastBullets) report.shots += lastBullets - w->bulletsLeft;
      lastBullets = w->bulletsLeft;
    }
    // The fallen, for the table: by whose hand.
    for (auto& r : npcs) {
      kit::NpcHealth* n = r.get();
      if (!n || n->isCompanion || !n->dead || !tallied.insert(n).second) continue;
      engine::SceneObject* by = n->killedBy.get();
      auto* hand = by ? by->getInParent<kit::NpcHealth>() : nullptr;
      if (hand && hand->isCompanion)
        ++report.companionKills;
      else
        ++report.kills;
    }
    // Its own hits, as the hit marker shows them.
    if (auto* p = player()) {
      if (p->hitTime > countedMarker) ++report.hits;
      countedMarker = p->hitTime;
    }
    report.headShots = GameManager::Instance().HeadShotCount;
    if (auto* p = player()) {
      if (lastHealth >= 0 && p->hitPoints < lastHealth) {
        report.damageTaken += lastHealth - p->hitPoints;
        lastHurt = now();
      }
      lastHealth = p->hitPoints;
    }
  }

  // Rays through a grid over the view, as far as a person could make out a body.
  void look(const engine::Camera& cam) {
    seen.clear();
    auto* physics = engine.service<engine::PhysicsWorld>();
    if (!physics) return;
    const engine::Transform& t = cam.transform();
    Vec3 eye = t.position(), fwd = t.forward();
    Vec2 size = engine::UiScreen::sizeOf(engine);
    constexpr int kCols = 20, kRows = 10;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        float sx = (c + 0.5f) / kCols * 2 - 1, sy = (r + 0.5f) / kRows * 2 - 1;
        // Denser near the middle, where targets are looked for most closely.
        castFor(*physics, eye, viewRay(cam, size, {sx * std::abs(sx), sy * std::abs(sy)}), fwd);
      }
    castFor(*physics, eye, fwd, fwd);
  }

  void castFor(engine::PhysicsWorld& physics, Vec3 eye, Vec3 dir, Vec3 fwd) {
    if (auto hit = meet(physics, eye, dir)) {
      auto* npc = hit->collider->object().getInParent<kit::NpcHealth>();
      if (livingEnemy(npc)) note(*npc, hit->point, eye, fwd);
    }
  }

  // What a ray from the eye meets first that hides what lies behind it. Volumes one sees through (a
  // pickup's, the one about a person that tells the player what he looks at) and the fallen are
  // looked past; what lies about to be picked up is
  // remembered on the way for when it is needed.
  std::optional<engine::RaycastHit> meet(engine::PhysicsWorld& physics, Vec3 eye, Vec3 dir) {
    Vec3 from = eye;
    float left = kSightRange;
    for (int pass = 0; pass < 6 && left > 0; ++pass) {
      auto hit = physics.raycast(from, dir, left, engine::LayerMask{0xffffffffu});
      if (!hit || !hit->collider) return std::nullopt;
      engine::SceneObject& thing = hit->collider->object();
      auto* npc = thing.getInParent<kit::NpcHealth>();
      if (!hit->isTrigger && livingEnemy(npc)) return hit;
      // The companion's body stops the eye as it stops a bullet.
      if (thing.compareTag("CompanionHitBox")) return hit;
      if (thing.getInParent<IncreseHealth>()) remember(healthPickups, thing);
      if (thing.getInParent<pickupgun>()) remember(gunPickups, thing);
      if (!hit->isTrigger && !npc) return hit;
      from = hit->point + dir * 0.05f;
      left -= hit->distance + 0.05f;
    }
    return std::nullopt;
  }

  // The part of `who` a ray from the eye meets, if nothing hides it.
  const kit::HitBox* partMet(engine::PhysicsWorld& physics, Vec3 eye, Vec3 dir, const kit::NpcHealth& who) {
    auto hit = meet(physics, eye, dir);
    if (!hit) return nullptr;
    engine::SceneObject& thing = hit->collider->object();
    return thing.getInParent<kit::NpcHealth>() == &who ? thing.getInParent<kit::HitBox>() : nullptr;
  }

  // A closer look at the target: three columns of rays through the place seen, from below the hips
  // to above the head, find the middle of his head and of his trunk as he stands now.
  void study(Seen& s, Vec3 eye, Vec3 right) {
    auto* physics = engine.service<engine::PhysicsWorld>();
    kit::NpcHealth* who = s.npc.get();
    if (!physics || !who) return;
    Vec3 headSum, trunkSum;
    int heads = 0, trunks = 0;
    for (float side : {-0.15f, 0.0f, 0.15f})
      for (float up = -1.0f; up < 1.9f; up += 0.09f) {
        Vec3 p = s.point + right * side + Vec3{0, up, 0};
        Vec3 dir = (p - eye).normalized();
        auto hit = meet(*physics, eye, dir);
        if (!hit || hit->collider->object().getInParent<kit::NpcHealth>() != who) continue;
        auto* part = hit->collider->object().getInParent<kit::HitBox>();
        if (!part) continue;
        if (part->isHead()) {
          headSum = headSum + hit->point;
          ++heads;
        } else if (part->damageMultiplier >= 1) {
          trunkSum = trunkSum + hit->point;
          ++trunks;
        }
      }
    s.head = heads ? std::optional<Vec3>(headSum * (1.0f / heads)) : std::nullopt;
    s.trunk = trunks ? std::optional<Vec3>(trunkSum * (1.0f / trunks)) : std::nullopt;
  }

  // Where the HUD's crosshair shows the shot going, as a way from the eye.
  Vec3 crosshairRay(const engine::Camera& cam) {
    kit::Crosshair* mark = crosshairMark.get();
    auto* rect = mark && mark->enabled() && showing(&mark->object()) ? mark->get<engine::RectTransform>() : nullptr;
    if (!rect) return cam.transform().forward();
    Vec2 size = engine::UiScreen::sizeOf(engine);
    Vec2 at = rect->anchoredPosition;
    return viewRay(cam, size, {at.x / (size.x * 0.5f), at.y / (size.y * 0.5f)});
  }

  void note(kit::NpcHealth& npc, Vec3 point, Vec3 eye, Vec3 fwd) {
    Vec3 to = point - eye;
    float d = to.length();
    float angle =
        std::acos(std::clamp(engine::dot(to * (1 / std::max(d, 1e-4f)), fwd), -1.0f, 1.0f)) * kDegrees;
    for (Seen& s : seen)
      if (s.npc.get() == &npc) {
        if (angle < s.angle) s = {s.npc, point, angle, d, {}, {}};
        return;
      }
    seen.push_back({engine::Ref<kit::NpcHealth>(&npc), point, angle, d, {}, {}});
  }

  // Turns the view by look drags toward yaw and pitch (degrees), no faster than a finger.
  void turnToward(float yaw, float pitch, float speed = 1) {
    auto* cam = camera.get();
    if (!cam) return;
    Vec3 f = cam->transform().forward();
    float dy = wrapDegrees(yaw - yawOf(f)), dp = pitch - pitchOf(f);
    float limit = skill.maxDragPixels * speed;
    Vec2 drag{std::clamp(dy / degreesPerPixel, -limit, limit),
              std::clamp(dp / degreesPerPixel, -limit, limit)};
    // Sub-pixel drags are what a finger resting still gives.
    if (std::abs(drag.x) < 0.2f) drag.x = 0;
    if (std::abs(drag.y) < 0.2f) drag.y = 0;
    controls().addLook(drag);
    lastDrag = drag;
  }

  void learnLook(Vec3 f) {
    float yaw = yawOf(f), pitch = pitchOf(f);
    if (haveLast && std::abs(lastDrag.x) > 3) {
      float measured = wrapDegrees(yaw - lastYaw) / lastDrag.x;
      if (measured > 0.02f && measured < 3)
        degreesPerPixel = std::clamp(degreesPerPixel * 0.8f + measured * 0.2f, 0.05f, 2.0f);
    }
    lastYaw = yaw;
    lastPitch = pitch;
    haveLast = true;
    lastDrag = {};
  }

  void fight() {
    findAgain();
    tally();
    if (showing(successScreen.get())) return finish(true, "victory screen");
    if (showing(failScreen.get())) return finish(false, "failure screen");
    auto* cam = camera.get();
    if (!cam) return;
    Vec3 eye = cam->transform().position(), fwd = cam->transform().forward();
    learnLook(fwd);
    if (engine.time().frameCount % 4 == 0) look(*cam);

    // Keep the target while it stays in sight; else take the one nearest the crosshair.
    std::erase_if(seen, [&](const Seen& s) {
      auto it = leftAlone.find(s.npc.get());
      return it != leftAlone.end() && now() < it->second;
    });
    Seen* chosen = nullptr;
    for (Seen& s : seen)
      if (s.npc.get() == target.get()) chosen = &s;
    // One who has come right up is dealt with first, whoever else is in the sights.
    Seen* close = nullptr;
    for (Seen& s : seen)
      if (s.distance < kCloseThreat && (!close || s.distance < close->distance)) close = &s;
    if (chosen && close && close != chosen && close->distance < chosen->distance * 0.5f) chosen = nullptr;
    if (!chosen && !seen.empty()) {
      chosen = close ? close : &*std::min_element(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        return a.angle + a.distance * 0.2f < b.angle + b.distance * 0.2f;
      });
      // One of a group, where the last target was just seen: the same fight, the eyes already there.
      bool sameFight = target && lastSeenAt && now() - lastSeenTime < 1 && distance(chosen->point, *lastSeenAt) < 3;
      // The same one again, seen anew round his cover: the patience with him runs on.
      bool again = chosen->npc.get() == target.get();
      target = chosen->npc;
      if (!sameFight && !again) {
        targetSince = harmedAt = now();
        chase.clear();
        float err = skill.aimErrorDegrees;
        aimOffset = {random.range(-err, err), random.range(-err, err)};
      }
    }
    if (target && (target->dead || target->hitPoints <= 0)) target = {};
    // The hit marker flashing while it fires on him: he was hit.
    if (auto* p = player(); p && p->hitTime > lastMarker) {
      if (target) harmedAt = now();
      lastMarker = p->hitTime;
    }
    // Under fire, a target it cannot hurt is given up sooner: the one firing may be elsewhere.
    if (target && now() - harmedAt > (now() - lastHurt < 2 ? kPatienceUnderFire : 12)) {
      leftAlone[target.get()] = now() + 20;
      target = {};
      chosen = nullptr;
    }

    if (chosen && target) {
      lastSeenAt = chosen->point;
      lastSeenTime = now();
      path.clear();
      engage(*chosen, eye, fwd);
    } else {
      controls().setHeld(touch::Control::Fire, false);
      fireFrames = 0;
      roam(eye, fwd);
    }
    reloadWhenEmpty();
  }

  void engage(Seen& s, Vec3 eye, Vec3 fwd) {
    auto* cam = camera.get();
    auto* physics = engine.service<engine::PhysicsWorld>();
    if (!cam || !physics) return;
    if (engine.time().frameCount % 4 == 0) study(s, eye, cam->transform().right());
    double since = now() - targetSince;
    if (since < skill.reactionSeconds) {
      controls().setStick({});
      return;
    }
    // Near enough, his head; farther, or while the head stays out of reach, his trunk. A head
    // hidden behind cover leaves what shows of him.
    bool forHead = s.distance < kHeadShotDistance && s.head && now() - harmedAt < kHeadPatience;
    Vec3 aimAt = forHead ? *s.head : s.trunk ? *s.trunk : s.point;
    // The crosshair, not the middle of the screen, is laid on him: it shows where the gun points.
    float settle = static_cast<float>(std::exp(-(since - skill.reactionSeconds) * skill.settleRate));
    Vec3 to = aimAt - eye, cross = crosshairRay(*cam);
    float yawOff = wrapDegrees(yawOf(to) + aimOffset.x * settle - yawOf(cross));
    float pitchOff = pitchOf(to) + aimOffset.y * settle - pitchOf(cross);
    turnToward(yawOf(fwd) + yawOff, pitchOf(fwd) + pitchOff);
    // Fire only while the crosshair sits on him (on his head, when that is what is aimed at): the
    // kick that throws it off is waited out.
    const kit::HitBox* under = s.npc ? partMet(*physics, eye, cross, *s.npc) : nullptr;
    bool onTarget = under && (!forHead || under->isHead());
    // Close in on a far target, on the mesh, with the view kept on it; stand still to shoot, but
    // for backing off from one too near.
    bool firing = onTarget && s.distance < kFireDistance;
    bool far = s.distance > kEngageDistance, near = s.distance < kBackOffDistance;
    controls().setStick(near ? Vec2{0, -1} : firing ? Vec2{} : far ? closeIn(s, eye) : Vec2{});
    // A single-shot gun is tapped once a shot; others fire short bursts that keep the spread and
    // the climb down.
    auto* w = weaponRef.get();
    bool single = w && w->semiAuto;
    if (firing || (single && fireFrames > 0)) ++fireFrames;
    else fireFrames = 0;
    if (single && fireFrames > 2) fireFrames = 0;
    controls().setHeld(touch::Control::Fire, fireFrames > 0 && (single ? fireFrames <= 2 : fireFrames % 15 < 4));
  }

  // The stick that walks the way to a far target while the view stays on it: the way's direction
  // taken into the view's frame, as a thumb does it.
  Vec2 closeIn(const Seen& s, Vec3 eye) {
    auto* nav = engine.service<engine::Navigation>();
    const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
    auto* cam = camera.get();
    Vec3 feet = eye - Vec3{0, 1.5f, 0};
    if (!mesh || !cam) return {0, 0.8f};
    if (chaseCorner >= chase.size() || now() - chaseMadeAt > 1) {
      // Where he was seen, on the ground below.
      Vec3 goal{s.point.x, s.point.y - 1.2f, s.point.z};
      chase = mesh->findPath(feet, goal, 3).corners;
      chaseCorner = chase.size() > 1 ? 1 : chase.size();
      chaseMadeAt = now();
    }
    while (chaseCorner < chase.size() && Vec3{chase[chaseCorner].x - feet.x, 0, chase[chaseCorner].z - feet.z}.length() < 1)
      ++chaseCorner;
    if (now() - chaseCheck > 2) {
      // Walking into something: a hop, and the way is found afresh.
      if (distance(feet, chaseFrom) < 0.5f) {
        controls().press(touch::Control::Jump);
        chase.clear();
      }
      chaseFrom = feet;
      chaseCheck = now();
    }
    if (chaseCorner >= chase.size()) return {0, 0.8f};
    Vec3 to = chase[chaseCorner] - feet;
    to.y = 0;
    Vec3 f = cam->transform().forward(), r = cam->transform().right();
    f.y = r.y = 0;
    Vec2 stick{engine::dot(to, r.normalized()), engine::dot(to, f.normalized())};
    float l = std::hypot(stick.x, stick.y);
    return l > 1e-3f ? stick * (1 / l) : Vec2{0, 0.8f};
  }

  // An empty magazine is reloaded; a gun with nothing left to load is swapped for the next.
  void reloadWhenEmpty() {
    auto* w = weaponRef.get();
    outOfAmmo = w && w->bulletsLeft == 0 && w->ammo == 0;
    if (!w || w->bulletsLeft > 0) {
      emptySince = -1;
      return;
    }
    if (emptySince < 0) emptySince = now();
    if (engine.time().frameCount % 30 != 0) return;
    controls().press(now() - emptySince < 3 ? touch::Control::Reload : touch::Control::WeaponSwitch);
    if (now() - emptySince > 4) emptySince = now() - 2.5;
  }

  // Where to look around: walkable places on a grid about the start, nearest first.
  void planGoals() {
    goals.clear();
    auto* nav = engine.service<engine::Navigation>();
    const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
    auto* cam = engine::Camera::main(engine);
    if (!mesh || !cam) return;
    Vec3 start = cam->transform().position();
    for (int x = -12; x <= 12; ++x)
      for (int z = -12; z <= 12; ++z) {
        Vec3 p{start.x + x * 10.0f, start.y, start.z + z * 10.0f};
        if (auto q = mesh->nearestPoint(p, 6)) goals.push_back(*q);
      }
    std::sort(goals.begin(), goals.end(),
              [&](Vec3 a, Vec3 b) { return distance(a, start) < distance(b, start); });
    visited.assign(goals.size(), false);
  }

  void roam(Vec3 eye, Vec3 fwd) {
    // Hurt by someone unseen, or newly idle: look around first.
    bool hurtLately = now() - lastHurt < 1.5;
    // Hurt again well after the last look round: another look round.
    if (hurtLately && scanTurned >= 360 && lastHurt - scanDone > 2) scanTurned = 0;
    if (hurtLately && scanTurned < 360) {
      scanDone = now();
      controls().setStick({});
      turnToward(yawOf(fwd) + 40, 0, 0.8f);
      scanTurned += 40 * 0.3f;
      return;
    }
    auto* nav = engine.service<engine::Navigation>();
    const engine::NavMesh* mesh = nav ? nav->mesh() : nullptr;
    if (!mesh) return;
    Vec3 feet = eye - Vec3{0, 1.5f, 0};
    if (corner >= path.size() || now() - pathMadeAt > (towardMap ? 2 : 8)) {
      std::optional<Vec3> goal;
      towardMap = false;
      if (lastHealth >= 0 && lastHealth < kHurtHealth) goal = nearest(healthPickups, feet);
      if (!goal && outOfAmmo) goal = nearest(gunPickups, feet);
      // Where an enemy was seen a moment ago; else the mini map tells where the nearest enemy is
      // now; without one there, where one was last seen.
      if (!goal && lastSeenAt && now() - lastSeenTime < 3) goal = *lastSeenAt;
      if (!goal) {
        if (auto onMap = enemyOnMap(feet)) {
          // Come to where the map showed him without seeing him: he is above, on a roof or a
          // floor up. The walkable place over the dot is tried next, a storey higher each time.
          if (!mapDot || distance(*mapDot, *onMap) > 4) climb = 0;
          else if (mapGoal && distance(feet, *mapGoal) < 3) climb = std::min(climb + 3, 21.0f);
          mapDot = onMap;
          if (climb > 0) goal = mesh->nearestPoint(*onMap + Vec3{0, climb, 0}, 2.5f);
          if (!goal) goal = mesh->nearestPoint(*onMap, 6);
          towardMap = goal.has_value();
          mapGoal = goal;
        }
      }
      if (!goal && lastSeenAt && now() - lastSeenTime < 15) goal = *lastSeenAt;
      for (std::size_t i = 0; i < goals.size() && !goal; ++i)
        if (!visited[i]) goal = goals[i];
      if (!goal) {
        std::fill(visited.begin(), visited.end(), false);
        return;
      }
      engine::NavPath p = mesh->findPath(feet, *goal, 3);
      path = p.corners;
      corner = path.size() > 1 ? 1 : path.size();
      pathMadeAt = now();
      stuckFrom = feet;
      stuckCheck = now();
      // Nowhere to walk to it, or already there: look elsewhere next time.
      if (path.size() < 2) markVisited(*goal, 0.01f);
    }
    if (corner >= path.size()) return;
    Vec3 next = path[corner];
    Vec3 flat{next.x - feet.x, 0, next.z - feet.z};
    if (flat.length() < 1.0f) {
      ++corner;
      if (corner >= path.size()) {
        markVisited(next, 8);
        if (lastSeenAt && distance(next, *lastSeenAt) < 3) lastSeenAt.reset();
        scanTurned = 0;
      }
      return;
    }
    float want = yawOf(flat);
    float err = wrapDegrees(want - yawOf(fwd));
    turnToward(want, 0, 0.5f);
    controls().setStick({0, std::abs(err) < 35 ? 1.0f : 0.2f});
    markVisited(feet, 6);
    if (now() - stuckCheck > 2) {
      if (distance(feet, stuckFrom) < 0.5f) {
        controls().press(touch::Control::Jump);
        path.clear();
        markVisited(next, 3);
      }
      stuckFrom = feet;
      stuckCheck = now();
    }
  }

  // Every place to look around within `radius` of p has been seen.
  void markVisited(Vec3 p, float radius) {
    for (std::size_t i = 0; i < goals.size(); ++i)
      if (distance(goals[i], p) < radius) visited[i] = true;
  }

  std::string status() const {
    const char* names[] = {"menus", "loading", "fighting", "done"};
    std::string s = std::string("autopilot ") + level.name() + ": " + names[static_cast<int>(phase)];
    if (phase == Phase::Menus && !taps.empty()) s += ", to tap " + taps.front();
    if (auto* t = target.get()) s += ", target " + t->object().name;
    if (sniper) s += sniper->status();
    if (corner < path.size()) {
      char buf[64];
      std::snprintf(buf, sizeof buf, ", walking to (%.0f, %.0f)", path[corner].x, path[corner].z);
      s += buf;
    }
    return s;
  }
};

Autopilot::Autopilot(engine::Engine& engine, Level level, Skill skill)
    : mind_(std::make_unique<Mind>(engine, std::move(level), skill)) {
  mind_->report.level = mind_->level.name();
  mind_->planMenus();
}

Autopilot::~Autopilot() = default;

std::string Autopilot::status() const { return mind_->status(); }

bool Autopilot::fighting() const { return mind_->phase == Mind::Phase::Fighting; }

bool Autopilot::advance(double maxGameSeconds, float frameTime, const std::function<void()>& afterFrame,
                        const std::function<void()>& beforeFrame) {
  Mind& m = *mind_;
  if (m.phase == Mind::Phase::Done) return false;
  m.step();
  if (m.phase == Mind::Phase::Done) return false;
  if (beforeFrame) beforeFrame();
  m.engine.step(frameTime);
  if (afterFrame) afterFrame();
  if (stopAt_ && m.engine.time().frameCount >= *stopAt_) {
    m.finish(false, "stopped");
    return false;
  }
  if (m.phase == Mind::Phase::Fighting && m.now() - m.fightStart > maxGameSeconds)
    m.finish(false, "out of time");
  if (m.engine.quitRequested()) m.finish(false, "the game quit");
  return true;
}

Report Autopilot::run(double maxGameSeconds, float frameTime, const std::function<void()>& afterFrame,
                      const std::function<void()>& beforeFrame) {
  while (advance(maxGameSeconds, frameTime, afterFrame, beforeFrame)) {
  }
  return report();
}

const Report& Autopilot::report() const { return mind_->report; }

}  // namespace game::autopilot

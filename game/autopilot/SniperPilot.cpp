// The sniper's senses (camera rays, the mission panels, the zoom slider), its memory of the people
// it has seen, the study of the square, the choice of target and the trigger finger.
#include "game/autopilot/SniperPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "game/sniper/Targets.h"
#include "platform/engine/Random.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/ScopeOverlay.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiScreen.h"
#include "platform/kit/Casts.h"
#include "platform/kit/PlayerController.h"
#include "platform/touch/TouchControls.h"

namespace game::autopilot {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kRadians = 3.14159265f / 180.0f;
constexpr float kSightRange = 400;
constexpr float kStudyFov = 20, kAimFov = 10;  // the zoom slider's values: studying the square, aiming
constexpr float kFast = 2;                     // m/s: a target moving faster is left until it stops
constexpr float kMoving = 0.3f;                // m/s: a target moving faster may be getting away
constexpr double kFastPatience = 6;            // seconds: a target still fast after this is shot all the same
constexpr double kForget = 1.5;                // seconds a person where it should be in view goes unseen
constexpr double kFallen = 0.4;                // seconds the target just shot at goes unseen
constexpr double kBodyShotAfter = 4;           // seconds laid on one target before its body will do
constexpr double kBolt = 0.5;                  // seconds after a shot before the rifle fires again
constexpr double kScopeSettles = 0.4;          // seconds for the raised scope to zoom in
constexpr float kSpareRing = 0.45f;            // metres about the aim point kept clear of the spared
constexpr float kHeadSlack = 0.07f, kBodySlack = 0.15f;  // metres the aim point may be off and still hit
constexpr float kHeadToBody = 0.7f;                      // metres from a head down to the middle of its body
constexpr float kIntoHead = 0.1f;   // metres from where a ray meets a head to the head's middle
constexpr float kAboveBody = 0.2f;  // metres from the highest point seen of a body up to its head
constexpr float kLensEdge = 0.97f;  // share of the scope's lens that shows the view: the mask is solid past it
constexpr float kRowAbove = 3, kRowBelow = -12;          // the study's rows, degrees from the start pitch
constexpr int kCols = 40, kRows = 24;                    // the rays over the view

// What a sight ray stops at: anything solid but the sniper's own body.
bool meets(const engine::RaycastHit& hit) {
  return kit::solid(hit) && !hit.collider->object().getInParent<kit::PlayerController>();
}

float wrap(float degrees) { return std::remainder(degrees, 360.0f); }

// Yaw (from +z toward +x) and pitch of a direction, in degrees.
Vec2 anglesOf(Vec3 d) {
  return {std::atan2(d.x, d.z) / kRadians, std::atan2(d.y, std::hypot(d.x, d.z)) / kRadians};
}

float angleBetween(Vec3 a, Vec3 b) {
  float l = a.length() * b.length();
  return l > 0 ? std::acos(std::clamp(engine::dot(a, b) / l, -1.0f, 1.0f)) / kRadians : 180;
}

bool showing(const engine::Engine& e, const char* name) { return e.find(name) != nullptr; }

}  // namespace

std::deque<std::string> sniperMenuTaps(int mission) {
  std::deque<std::string> taps = {
      "Play",        "Mode3",    "levelManagerTrue", "missionSelectButton " + std::to_string(mission),
      "armouryNext", "selectGun"};
  // The last mission's intercepted message is typed out first; its button goes on to the briefing.
  if (mission == 24) taps.push_back("Next");
  taps.push_back("startMission");
  return taps;
}

bool shows(const engine::Camera& cam, Vec2 screen, const engine::ScopeOverlay* lens, Vec3 dir) {
  const engine::Transform& t = cam.transform();
  float ahead = engine::dot(dir, t.forward());
  if (ahead <= 0 || screen.y <= 0) return false;
  float tanY = std::tan(cam.fieldOfView * 0.5f * kRadians), tanX = tanY * screen.x / screen.y;
  float sx = engine::dot(dir, t.right()) / ahead / tanX, sy = engine::dot(dir, t.up()) / ahead / tanY;
  if (std::abs(sx) > 1 || std::abs(sy) > 1) return false;
  if (!lens) return true;
  float radius = screen.y * lens->size * 0.5f * kLensEdge;
  return std::hypot(sx * screen.x * 0.5f, sy * screen.y * 0.5f) <= radius;
}

bool shouldFire(const ShotChance& c) {
  bool onTarget = c.chosen && (c.centre == Sight::TargetHead || (c.centre == Sight::Target && !c.headOnly));
  return onTarget && !c.sparedNear && c.steady && c.loaded && c.scoped && c.missDegrees <= c.allowDegrees;
}

struct SniperPilot::Mind {
  // What one ray met first.
  struct Glimpse {
    Sight sight = Sight::Nothing;
    engine::SceneObject* person = nullptr;
    float distance = 0;
  };

  // What the rays of one frame met of a person: the points on its head and on the rest of it.
  struct Sighting {
    std::uint64_t frame = 0;
    Vec3 headSum, bodySum;
    int heads = 0, bodies = 0;
    float bodyTop = 0;
  };

  // A person as last seen: where the rays met it, not where it truly is.
  struct Person {
    engine::Ref<engine::SceneObject> body;
    bool target = false;
    Vec3 head, velocity;  // the middle of the head, from the points seen on it (or above the body)
    Vec3 sampleHead;
    Sighting sighting;
    double seen = 0, firstSeen = 0, sampled = 0, fastSince = -1, headSeen = -10;
    float speed() const { return std::hypot(velocity.x, velocity.z); }
  };

  enum class Phase { Raising, Studying, Engaging };

  Mind(engine::Engine& e, const Skill& s, Swipe sw)
      : engine(e), skill(s), swipe(std::move(sw)), random(s.seed * 7919 + 13) {}

  engine::Engine& engine;
  Skill skill;
  Swipe swipe;
  engine::Random random;

  Phase phase = Phase::Raising;
  double raisedAt = -1, lastScopePress = -10, lastShot = -10, lastZoom = -10, lastReload = -10;
  bool fired = false;
  int hits = 0, heads = 0;
  std::vector<std::pair<engine::Ref<enemyHealth>, float>> healths;

  // The look: degrees per pixel of drag, scope down and up, learnt from what each drag did.
  float rate[2] = {0.3f, 0.1f};
  Vec2 lastDrag;
  Vec2 lastAngles;
  bool lastScoped = false, haveLast = false;
  int stuckFrames = 0;  // frames a full drag turned the view (almost) not at all: a look limit

  // The study: two rows across the look limits, found by turning until the view stops.
  int row = 0;
  float startPitch = 0;
  std::optional<float> minYaw, maxYaw;

  std::vector<Person> people;
  engine::Ref<engine::SceneObject> target;
  double targetSince = 0;
  double laidFor = 0;  // seconds laid on the target while it could be fired at
  Vec2 aimOffset;

  double now() const { return engine.time().unscaledTime; }
  touch::TouchControls& controls() { return touch::addTouchControls(engine); }

  // ---- senses ----

  static Sight classify(const engine::SceneObject& part) {
    if (part.getInParent<innocent>() || part.getInParent<police>()) return Sight::Spared;
    if (part.getInParent<enemyHealth>()) return part.get<headShot>() ? Sight::TargetHead : Sight::Target;
    return Sight::Scenery;
  }

  // The person a hit part belongs to: the parts ride on the joints of a body that its animator poses.
  static engine::SceneObject* personOf(engine::SceneObject& part) {
    auto* anim = part.getInParent<engine::Animator>();
    return anim ? &anim->object() : part.parent();
  }

  // The scope's lens while it is up.
  const engine::ScopeOverlay* lens() const {
    const engine::ScopeOverlay* shown = nullptr;
    engine.forEach<engine::ScopeOverlay>([&](const engine::ScopeOverlay& o) {
      if (o.enabled()) shown = &o;
    });
    return shown;
  }

  bool inSight(Vec3 dir) const {
    auto* cam = engine::Camera::main(engine);
    return cam && shows(*cam, engine::UiScreen::sizeOf(engine), lens(), dir);
  }

  // Along one ray from the eye: the first thing it meets, seeing through volumes as a bullet goes
  // through them; nothing where the ray leaves the view or meets the scope's mask.
  Glimpse cast(Vec3 eye, Vec3 dir) {
    if (!inSight(dir)) return {};
    auto* physics = engine.service<engine::PhysicsWorld>();
    auto hit =
        physics ? kit::castThrough(*physics, eye, dir, kSightRange, engine::LayerMask{0xffffffffu}, 0, &meets)
                : std::nullopt;
    if (!hit || !hit->collider) return {};
    engine::SceneObject& part = hit->collider->object();
    Sight s = classify(part);
    Glimpse g{s, s == Sight::Scenery ? nullptr : personOf(part), hit->distance};
    if (g.person) see(*g.person, s != Sight::Spared, isHead(part, *g.person), hit->point + dir * kIntoHead);
    return g;
  }

  // A head is the part that crowns a person: a target's marked head, anyone's top joint.
  static bool isHead(const engine::SceneObject& part, const engine::SceneObject& person) {
    if (part.get<headShot>()) return true;
    return part.name == "Head" && &part != &person;
  }

  // One ray's point on a person, added to what this frame has seen of it.
  void see(engine::SceneObject& body, bool isTarget, bool head, Vec3 point) {
    auto it =
        std::find_if(people.begin(), people.end(), [&](const Person& p) { return p.body.get() == &body; });
    if (it == people.end()) {
      people.push_back({});
      it = people.end() - 1;
      it->body = engine::Ref<engine::SceneObject>(&body);
      it->target = isTarget;
      it->firstSeen = it->sampled = now();
      it->sampleHead = point;
      it->head = point;
    }
    Sighting& sight = it->sighting;
    std::uint64_t frame = engine.time().frameCount;
    if (sight.frame != frame) sight = {frame, {}, {}, 0, 0, point.y};
    if (head) {
      sight.headSum = sight.headSum + point;
      ++sight.heads;
    } else {
      sight.bodySum = sight.bodySum + point;
      ++sight.bodies;
      sight.bodyTop = std::max(sight.bodyTop, point.y);
    }
    it->seen = now();
  }

  // What this frame's rays met of each person becomes where its head is: the middle of the points
  // seen on the head, or above the highest point seen of the body while the head has not shown lately.
  void settle() {
    std::uint64_t frame = engine.time().frameCount;
    for (Person& p : people) {
      const Sighting& s = p.sighting;
      if (s.frame != frame || s.frame == 0) continue;
      if (s.heads > 0) {
        p.head = s.headSum * (1.0f / static_cast<float>(s.heads));
        p.headSeen = now();
      } else if (s.bodies > 0 && now() - p.headSeen > 0.3) {
        Vec3 middle = s.bodySum * (1.0f / static_cast<float>(s.bodies));
        p.head = {middle.x, s.bodyTop + kAboveBody, middle.z};
      }
      if (now() - p.sampled < 0.2) continue;
      Vec3 moved = (p.head - p.sampleHead) * static_cast<float>(1 / (now() - p.sampled));
      p.velocity = Vec3{moved.x, 0, moved.z} * 0.6f + p.velocity * 0.4f;
      p.sampleHead = p.head;
      p.sampled = now();
      if (p.speed() > kFast) {
        if (p.fastSince < 0) p.fastSince = now();
      } else {
        p.fastSince = -1;
      }
    }
  }

  // Where a person's head (or body) will be one frame from now, from what was last seen of it.
  Vec3 expected(const Person& p, bool body) const {
    float ahead = static_cast<float>(std::min(now() - p.seen, 2.0) + engine.time().deltaTime);
    Vec3 at = p.head + p.velocity * ahead;
    return body ? at - Vec3{0, kHeadToBody, 0} : at;
  }

  // Rays through a jittered grid over the whole view.
  void scan(const engine::Camera& cam) {
    const engine::Transform& t = cam.transform();
    Vec3 eye = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    Vec2 size = engine::UiScreen::sizeOf(engine);
    float tanY = std::tan(cam.fieldOfView * 0.5f * kRadians), tanX = tanY * size.x / size.y;
    float jx = random.value(), jy = random.value();
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        float sx = (c + jx) / kCols * 2 - 1, sy = (r + jy) / kRows * 2 - 1;
        cast(eye, (fwd + right * (sx * tanX) + up * (sy * tanY)).normalized());
      }
  }

  // Rays about a point, to keep sight of the person there: a coarse net over the body and a fine one
  // over the head, whose middle is read from the rays that meet it.
  void watch(Vec3 eye, Vec3 at) {
    Vec3 to = at - eye, side = engine::cross(to, Vec3{0, 1, 0}).normalized(),
         up = engine::cross(side, to).normalized();
    for (int i = -2; i <= 2; ++i)
      for (int j = -3; j <= 1; ++j) cast(eye, (at + side * (0.2f * i) + up * (0.35f * j) - eye).normalized());
    for (int i = -4; i <= 4; ++i)
      for (int j = -4; j <= 4; ++j) cast(eye, (at + side * (0.05f * i) + up * (0.05f * j) - eye).normalized());
  }

  // People who should be in view and were not seen there lately are gone (dead, or out of sight).
  void forget(const engine::Camera& cam) {
    Vec3 eye = cam.transform().position(), fwd = cam.transform().forward();
    float half = cam.fieldOfView * 0.4f;
    std::erase_if(people, [&](const Person& p) {
      if (!p.body) return true;
      bool inView = angleBetween(expected(p, false) - eye, fwd) < half;
      // The target just shot at and no longer there has fallen.
      double patience = p.body.get() == target.get() && now() - lastShot < 2 ? kFallen : kForget;
      return inView && now() - p.seen > patience;
    });
  }

  // ---- hands ----

  int scoped() const { return showing(engine, "Zoom Slider") ? 1 : 0; }

  void learnLook(Vec3 fwd) {
    Vec2 a = anglesOf(fwd);
    if (haveLast && std::abs(lastDrag.x) > 3 && lastScoped == static_cast<bool>(scoped())) {
      float measured = wrap(a.x - lastAngles.x) / lastDrag.x;
      float& r = rate[lastScoped ? 1 : 0];
      if (measured < r * 0.15f) {
        ++stuckFrames;
      } else {
        stuckFrames = 0;
        if (measured < 3) r = std::clamp(r * 0.7f + measured * 0.3f, 0.01f, 2.0f);
      }
    }
    lastAngles = a;
    lastScoped = scoped();
    haveLast = true;
  }

  // Look drags toward yaw and pitch, no longer than a finger's in a frame.
  void turnToward(Vec2 want, Vec3 fwd) {
    Vec2 a = anglesOf(fwd);
    float r = rate[scoped()], limit = skill.maxDragPixels;
    Vec2 drag{std::clamp(wrap(want.x - a.x) / r, -limit, limit),
              std::clamp((want.y - a.y) / r, -limit, limit)};
    controls().addLook(drag);
    lastDrag = drag;
  }

  void hold() { lastDrag = {}; }

  // The zoom slider to a value, by dragging its knob there.
  void zoomTo(float fov) {
    if (now() - lastZoom < 0.5 || !scoped()) return;
    engine::SceneObject* o = engine.find("Zoom");
    auto* slider = o ? o->get<engine::Slider>() : nullptr;
    if (!slider || std::abs(slider->value - fov) < 1.5f || slider->maxValue <= slider->minValue) return;
    std::optional<engine::ScreenRect> r;
    engine::UiScreen::of(engine).forEachInDrawOrder([&](engine::SceneObject& e, const engine::UiFrame& f) {
      if (&e == o && f.placed) r = f.onScreen();
    });
    if (!r) return;
    auto xOf = [&](float v) {
      return r->x + r->width * (v - slider->minValue) / (slider->maxValue - slider->minValue);
    };
    float y = r->center().y;
    swipe({xOf(slider->value), y}, {xOf(fov), y});
    lastZoom = now();
  }

  // ---- the mission ----

  void tally(Report& report) {
    engine.forEach<enemyHealth>([&](enemyHealth& h) {
      auto it =
          std::find_if(healths.begin(), healths.end(), [&](const auto& e) { return e.first.get() == &h; });
      if (it == healths.end()) {
        healths.emplace_back(engine::Ref<enemyHealth>(&h), h.health);
        return;
      }
      if (h.health < it->second) {
        ++hits;
        if (h.get<headShot>()) ++heads;
      }
      it->second = h.health;
    });
    report.hits = hits;
    report.headShots = heads;
  }

  std::optional<Outcome> step(Report& report) {
    tally(report);
    if (showing(engine, "gameCompletePanel")) return Outcome{true, "mission complete"};
    if (showing(engine, "Mission Failed Panel")) {
      engine::SceneObject* header = engine.find("missionFailHeader");
      auto* text = header ? header->get<engine::Text>() : nullptr;
      return Outcome{false, "mission failed: " + (text ? text->text : std::string("?"))};
    }
    if (fired) {
      controls().setHeld(touch::Control::Fire, false);
      fired = false;
    }
    auto* cam = engine::Camera::main(engine);
    // The kill camera shows once the last target falls: nothing to do but wait for the panel.
    if (!cam || !showing(engine, "Touch-Panel")) return std::nullopt;
    Vec3 fwd = cam->transform().forward();
    learnLook(fwd);
    reload();
    switch (phase) {
      case Phase::Raising:
        raise(fwd);
        break;
      case Phase::Studying:
        scan(*cam);
        settle();
        study(fwd);
        break;
      case Phase::Engaging:
        if (engine.time().frameCount % 2 == 0) scan(*cam);
        engage(*cam);
        settle();
        break;
    }
    forget(*cam);
    return std::nullopt;
  }

  void raise(Vec3 fwd) {
    hold();
    if (raisedAt < 0) {
      controls().press(touch::Control::Scope);
      lastScopePress = now();
      raisedAt = now();
      startPitch = anglesOf(fwd).y;
      return;
    }
    if (now() - raisedAt > kScopeSettles) phase = Phase::Studying;
  }

  // The scope comes down after each shot for a while; the toggle stays on, so it rises again. Should
  // it stay down, the toggle was lost: press it again.
  void keepScope() {
    if (scoped() || now() - lastShot < 3.2 || now() - lastScopePress < 1) return;
    controls().press(touch::Control::Scope);
    lastScopePress = now();
  }

  // The bullets left, as the head-up display's bullet icons show them.
  int bulletsShown() const {
    engine::SceneObject* row = engine.find("Bullets");
    if (!row) return 0;
    int shown = 0;
    for (const engine::SceneObject* icon : row->transform.children()) shown += icon->activeSelf() ? 1 : 0;
    return shown;
  }

  // The rifle works its bolt after a shot and the scope comes back up; should it stay down long past
  // that with bullets left, the rifle is asked to reload.
  void reload() {
    if (bulletsShown() == 0 || scoped() || now() - lastShot < 3.5 || now() - lastReload < 1) return;
    controls().press(touch::Control::Reload);
    lastReload = now();
  }

  void study(Vec3 fwd) {
    zoomTo(kStudyFov);
    float pitch = startPitch + (row == 0 ? kRowAbove : kRowBelow);
    int direction = row == 0 ? 1 : -1;
    std::optional<float>& limit = direction > 0 ? maxYaw : minYaw;
    float yaw = anglesOf(fwd).x;
    bool there = limit ? std::abs(wrap(*limit - yaw)) < 1 : stuckFrames >= 3;
    if (there) {
      if (!limit) limit = yaw;
      stuckFrames = 0;
      if (++row == 2) {
        row = 0;
        phase = Phase::Engaging;
      }
      hold();
      return;
    }
    turnToward({limit ? *limit : yaw + direction * 90.0f, pitch}, fwd);
  }

  Person* find(const engine::Ref<engine::SceneObject>& body) {
    for (Person& p : people)
      if (p.body.get() == body.get()) return &p;
    return nullptr;
  }

  bool fast(const Person& p) const { return p.fastSince >= 0 && now() - p.fastSince < kFastPatience; }

  // The target to lay on: one getting away first, then the one nearest the crosshair; one moving
  // too fast to hit surely waits while there is another.
  Person* choose(Vec3 eye, Vec3 fwd) {
    Person* best = nullptr;
    float bestScore = 0;
    for (Person& p : people) {
      if (!p.target) continue;
      float score =
          angleBetween(expected(p, false) - eye, fwd) + (p.speed() > kMoving ? 0 : 90) + (fast(p) ? 360 : 0);
      if (!best || score < bestScore) {
        best = &p;
        bestScore = score;
      }
    }
    return best;
  }

  void engage(const engine::Camera& cam) {
    keepScope();
    Vec3 eye = cam.transform().position(), fwd = cam.transform().forward();
    Person* p = find(target);
    if (!p) {
      p = choose(eye, fwd);
      if (!p) {
        // Nobody left in mind: study the square again.
        phase = Phase::Studying;
        hold();
        return;
      }
      target = p->body;
      targetSince = now();
      laidFor = 0;
      float err = skill.aimErrorDegrees;
      aimOffset = {random.range(-err, err), random.range(-err, err)};
    }
    double since = now() - targetSince;
    bool bodyWill = laidFor > kBodyShotAfter;
    Vec3 aimAt = expected(*p, bodyWill);
    watch(eye, aimAt);
    if (since < skill.reactionSeconds) return hold();
    if (!fast(*p)) laidFor += engine.time().unscaledDeltaTime;
    zoomTo(kAimFov);

    float distance = (aimAt - eye).length();
    ShotChance chance;
    Glimpse centre = cast(eye, fwd);
    chance.centre = centre.sight;
    chance.chosen = centre.person == target.get();
    chance.headOnly = !bodyWill;
    float slack = centre.sight == Sight::TargetHead ? kHeadSlack : kBodySlack;
    Vec3 onPart = expected(*p, centre.sight != Sight::TargetHead);
    chance.missDegrees = angleBetween(onPart - eye, fwd);
    chance.allowDegrees = std::atan2(slack, distance) / kRadians;
    chance.steady = std::hypot(lastDrag.x, lastDrag.y) < 3;
    chance.loaded = bulletsShown() > 0 && now() - lastShot > kBolt;
    chance.sparedNear = sparedAbout(eye, fwd, distance);
    chance.scoped = scoped();
    if (!fast(*p) && shouldFire(chance)) {
      controls().setHeld(touch::Control::Fire, true);
      fired = true;
      lastShot = now();
      hold();
      return;
    }
    float settle = static_cast<float>(std::exp(-(since - skill.reactionSeconds) * 2.5));
    Vec2 want = anglesOf(aimAt - eye) + aimOffset * settle;
    turnToward(want, fwd);
  }

  // Someone to spare met first by a ray in a ring about the crosshair, at the target's distance or
  // nearer: one who could step into the line. Those behind the target are safe while it is hit.
  bool sparedAbout(Vec3 eye, Vec3 fwd, float distance) {
    Vec3 side = engine::cross(fwd, Vec3{0, 1, 0}).normalized(), up = engine::cross(side, fwd).normalized();
    for (int k = 0; k < 8; ++k) {
      float a = k * 45 * kRadians;
      Vec3 off = (side * std::cos(a) + up * std::sin(a)) * kSpareRing;
      Glimpse g = cast(eye, (fwd * distance + off).normalized());
      if (g.sight == Sight::Spared && g.distance < distance + kSpareRing) return true;
    }
    return false;
  }

  std::string status() const {
    const char* names[] = {"raising the scope", "studying", "engaging"};
    std::string s = std::string(", ") + names[static_cast<int>(phase)];
    if (auto* t = target.get(); t && phase == Phase::Engaging) s += " " + t->name;
    char buf[48];
    std::snprintf(buf, sizeof buf, ", %zu people in mind", people.size());
    return s + buf;
  }
};

SniperPilot::SniperPilot(engine::Engine& engine, const Skill& skill, Swipe swipe)
    : mind_(std::make_unique<Mind>(engine, skill, std::move(swipe))) {}

SniperPilot::~SniperPilot() = default;

std::optional<SniperPilot::Outcome> SniperPilot::step(Report& report) { return mind_->step(report); }

std::string SniperPilot::status() const { return mind_->status(); }

}  // namespace game::autopilot

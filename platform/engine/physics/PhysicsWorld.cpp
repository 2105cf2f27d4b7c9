// The physics service on Bullet: one dynamics world per scene, the colliders and bodies in it kept
// in step with their transforms, casts, and trigger contacts found after each step.
#include "platform/engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/BulletAccess.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

namespace detail {

struct BodyEntry;

struct ColliderEntry {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  std::uint32_t id = 0;       // order of joining: sorts contacts the same way every run
  std::size_t index = 0;      // in the world's list
  bool joined = false;        // Bullet objects made; until then it waits for the next cast or step
  BodyEntry* body = nullptr;  // the rigid body it moves with
  ColliderEntry* nextOnObject = nullptr;  // the object's next joined collider
  bool primary = false;       // the body is simulated with this collider's solid
  bool trigger = false;
  int layer = 0;
  std::uint64_t version = 0;  // of the transform as last read
  bool dirty = false;         // to be read at the next sync
  bool refreshed = false;     // asked to be read again: the watcher hears of it whatever changed
  std::uint32_t mark = 0;     // the watcher's
  Vec3 scale;
  ColliderShape solid;
  std::unique_ptr<btCollisionShape> shape;
  btCollisionObject own;  // in the world unless primary

  // As new, for the next collider.
  void reset() {
    this->~ColliderEntry();
    new (this) ColliderEntry();
  }
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::size_t index = 0;
  bool joined = false;
  std::unique_ptr<btRigidBody> body;
  ColliderEntry* primary = nullptr;
  std::vector<ColliderEntry*> parts;  // every collider moving with it, the primary among them
  std::uint64_t version = 0;
  float mass = 0;
  bool kinematic = false, gravity = false;
  bool moved = false;  // among the bodies to read at the next cast

  // As new for the next body, the list of parts keeping its storage.
  void reset() {
    std::vector<ColliderEntry*> keep = std::move(parts);
    keep.clear();
    *this = BodyEntry();
    parts = std::move(keep);
  }
};

}  // namespace detail

using detail::BodyEntry;
using detail::ColliderEntry;

namespace {

constexpr float kMinMass = 1e-7f;
constexpr float kMinExtent = 1e-4f;       // Bullet's solids need some thickness
constexpr float kMaxCastDistance = 1e5f;  // an endless cast stops here
const btVector3 kGravity(0, -9.81f, 0);
constexpr float kSleepSpeed = 0.1f;  // slower than this, in m/s and rad/s, for two seconds: a body rests

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

ColliderEntry* entryOf(const btCollisionObject* o) {
  return static_cast<ColliderEntry*>(o->getUserPointer());
}
ColliderEntry* entryOf(const btBroadphaseProxy* p) {
  return entryOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

std::uint64_t pairKey(const ColliderEntry& a, const ColliderEntry& b) {
  std::uint64_t lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
  return lo << 32 | hi;
}
bool keyHas(std::uint64_t key, std::uint32_t id) { return (key >> 32) == id || (key & 0xffffffffu) == id; }

int groupOf(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Box: {
      Vec3 h = s.halfExtents;
      return std::make_unique<btBoxShape>(
          btVector3(std::max(h.x, kMinExtent), std::max(h.y, kMinExtent), std::max(h.z, kMinExtent)));
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinExtent));
    case ColliderShape::Kind::Capsule: {
      float r = std::max(s.radius, kMinExtent);
      float body = std::max(0.0f, s.height - 2 * r);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, body);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, body);
      return std::make_unique<btCapsuleShape>(r, body);
    }
  }
  return nullptr;
}

// The closest hit among colliders on the mask's layers (each collider's layer as last read).
template <class Base>
struct MaskedClosest : Base {
  using Base::Base;
  LayerMask mask;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ColliderEntry* e = entryOf(proxy);
    return e && mask.contains(e->layer);
  }
};
using RayHits = MaskedClosest<btCollisionWorld::ClosestRayResultCallback>;
using SweepHits = MaskedClosest<btCollisionWorld::ClosestConvexResultCallback>;

// Whether a ray from `from` starts inside the box: Bullet's exact ray test finds no way into a solid
// from within and reports no hit, so a ray out of a crowd of hit boxes need not try the ones it is in.
bool startsInBox(const btCollisionObject& o, const btVector3& from) {
  const btCollisionShape* shape = o.getCollisionShape();
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btVector3 p = o.getWorldTransform().invXform(from);
  return std::abs(p.x()) < half.x() && std::abs(p.y()) < half.y() && std::abs(p.z()) < half.z();
}

// Bullet's own closest-hit walk of a ray (the broadphase's candidates in its order, the same exact
// test of each), passing over the boxes the ray starts in.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, RayHits& hits)
      : from_(btQuaternion::getIdentity(), from), to_(btQuaternion::getIdentity(), to), hits_(hits) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (hits_.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!hits_.needsCollision(o->getBroadphaseHandle()) || startsInBox(*o, from_.getOrigin())) return true;
    btCollisionWorld::rayTestSingle(from_, to_, o, o->getCollisionShape(), o->getWorldTransform(), hits_);
    return true;
  }

 private:
  btTransform from_, to_;
  RayHits& hits_;
};

}  // namespace

struct PhysicsWorld::Impl {
  // Which pairs the broadphase keeps: only those that can push a body or report a trigger.
  struct PairFilter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      const ColliderEntry* a = entryOf(p0);
      const ColliderEntry* b = entryOf(p1);
      if (!a || !b || (!a->body && !b->body) || a->body == b->body) return false;
      bool aDynamic = a->primary && !a->body->kinematic, bDynamic = b->primary && !b->body->kinematic;
      if (!aDynamic && !bDynamic && !a->trigger && !b->trigger) return false;
      return impl->ignored.empty() || !impl->ignored.contains(pairKey(*a, *b));
    }
  };
  struct Contact {
    std::uint64_t key;
    ColliderEntry* a;
    ColliderEntry* b;
  };

  explicit Impl(Engine& e) : engine(e) {
    filter.impl = this;
    build();
    // Room a fight's worth of switching, moving and touching needs, taken before the first frame.
    spareColliders.reserve(kSpareEntries);
    spareBodies.reserve(kSpareEntries);
    overlaps.reserve(kContactsKept);
    current.reserve(kContactsKept);
    enters.reserve(kContactsKept);
    dirty.reserve(kContactsKept);
    movedBodies.reserve(kContactsKept);
    moved.reserve(kContactsKept);
    listeners.reserve(16);
  }
  ~Impl() {
    // The components are gone by now (the engine drops its scenes first): only Bullet is undone.
    for (auto& b : bodies) extractBody(*b);
    for (auto& e : colliders) extractOwn(*e);
  }

  void build() {
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver.reset();
    world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, broadphase.get(), &solver, &config);
    world->setGravity(kGravity);
    world->setForceUpdateAllAabbs(false);  // resting colliders keep their boxes; movers are updated
    world->getPairCache()->setOverlapFilterCallback(&filter);
  }

  // ---- keeping Bullet in step ----------------------------------------------------------------

  btTransform poseOf(const SceneObject& o, Vec3 center) const {
    Quat r = o.transform.rotation();
    return btTransform(bt(r), bt(o.transform.position() + r * center));
  }

  void placeOwn(ColliderEntry& e) {
    btTransform pose = poseOf(*e.object, e.solid.center);
    e.own.setWorldTransform(pose);
    e.own.setInterpolationWorldTransform(pose);
  }
  void setupOwn(ColliderEntry& e) {
    e.own.setCollisionShape(e.shape.get());
    int flags = e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.own.setCollisionFlags(flags);
    e.own.forceActivationState(e.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    placeOwn(e);
  }
  // A collider without a body lives in the broadphase alone, outside Bullet's list of collision
  // objects: the step walks that list several times over (boxes, islands, kinematic states), and a
  // map's resting props must not cost it anything. Casts and pairs find it through the broadphase.
  void insertOwn(ColliderEntry& e) {
    if (e.body) {
      world->addCollisionObject(&e.own, groupOf(e.layer), -1);
      return;
    }
    btVector3 lo, hi;
    e.own.getCollisionShape()->getAabb(e.own.getWorldTransform(), lo, hi);
    e.own.setBroadphaseHandle(broadphase->createProxy(lo, hi, e.own.getCollisionShape()->getShapeType(),
                                                      &e.own, groupOf(e.layer), -1, &dispatcher));
  }
  void extractOwn(ColliderEntry& e) {
    btBroadphaseProxy* proxy = e.own.getBroadphaseHandle();
    if (!proxy) return;
    if (e.own.getWorldArrayIndex() >= 0) {
      world->removeCollisionObject(&e.own);
      return;
    }
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
    broadphase->destroyProxy(proxy, &dispatcher);
    e.own.setBroadphaseHandle(nullptr);
  }

  // A kinematic body keeps where it was for Bullet to work out its velocity; others jump.
  void placeBody(BodyEntry& b, bool jump) {
    btTransform pose = poseOf(b.rb->object(), b.primary ? b.primary->solid.center : Vec3{});
    b.body->setWorldTransform(pose);
    if (jump) b.body->setInterpolationWorldTransform(pose);
    b.version = b.rb->object().transform.version();
  }
  void setupBody(BodyEntry& b) {
    Rigidbody& r = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = r.isKinematic;
    b.gravity = r.useGravity;
    b.mass = r.mass;
    btCollisionShape* shape = b.primary ? b.primary->shape.get() : &emptyShape;
    body.setCollisionShape(shape);
    body.setUserPointer(b.primary);
    float mass = b.kinematic ? 0.0f : (r.mass > kMinMass ? r.mass : kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
      if (b.primary)
        shape->calculateLocalInertia(mass, inertia);
      else
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of half a metre
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.primary && b.primary->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setFlags((body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | (b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY));
    body.setGravity(b.gravity && !b.kinematic ? kGravity : btVector3(0, 0, 0));
    body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    r.run_.localCenter = b.primary ? b.primary->collider->center : Vec3{};
    placeBody(b, true);
  }
  void insertBody(BodyEntry& b) {
    world->addRigidBody(b.body.get(), b.primary ? groupOf(b.primary->layer) : 0, -1);
  }
  void extractBody(BodyEntry& b) {
    if (b.body && b.body->getBroadphaseHandle()) world->removeRigidBody(b.body.get());
  }

  void tell(ColliderEntry& e, bool moveOnly) {
    if (watcher) watcher->colliderChanged(*e.collider, e.mark, moveOnly);
  }

  // ---- colliders and bodies joining and leaving ----------------------------------------------

  static BodyEntry* bodyFor(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
      for (auto& c : p->components())
        if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->run_.entry && r->run_.entry->joined)
          return r->run_.entry;
    return nullptr;
  }
  static void attach(ColliderEntry& e, BodyEntry* body) {
    if (e.body) std::erase(e.body->parts, &e);
    e.body = body;
    if (body) body->parts.push_back(&e);
  }
  // The first collider of the body's own object, in component order, gives the body its solid.
  static ColliderEntry* firstOnObject(const BodyEntry& b) {
    for (auto& c : b.rb->object().components())
      if (auto* col = dynamic_cast<Collider*>(c.get());
          col && col->link_.entry && col->link_.entry->body == &b)
        return col->link_.entry;
    return nullptr;
  }
  // Settles which body the collider moves with and puts it into the world that way.
  void bind(ColliderEntry& e) {
    attach(e, bodyFor(*e.object));
    if (e.body && !e.body->primary && &e.body->rb->object() == e.object) {
      BodyEntry& b = *e.body;
      extractBody(b);
      e.primary = true;
      b.primary = &e;
      setupBody(b);
      insertBody(b);
      return;
    }
    setupOwn(e);
    insertOwn(e);
  }

  void join(ColliderEntry& e) {
    Transform& t = e.object->transform;
    e.version = t.version();
    e.scale = t.lossyScale();
    e.solid = e.collider->shape(e.scale);
    e.shape = makeShape(e.solid);
    e.trigger = e.collider->isTrigger;
    e.layer = e.object->layer;
    e.own.setUserPointer(&e);
    e.joined = true;
    e.refreshed = false;
    ColliderEntry** tail = &e.object->physicsColliders_;
    while (*tail) tail = &(*tail)->nextOnObject;
    *tail = &e;
    bind(e);
    tell(e, false);
  }

  void join(BodyEntry& b) {
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &emptyShape));
    b.body->setSleepingThresholds(kSleepSpeed, kSleepSpeed);
    b.joined = true;  // bodyFor finds it from here on
    if (!b.rb->object().physicsBody_) b.rb->object().physicsBody_ = &b;
    // The colliders below it that no nearer body holds now move with it.
    std::vector<Collider*>& subtree = scratchColliders;
    subtree.clear();
    b.rb->object().getAllInChildren<Collider>(subtree);
    std::vector<ColliderEntry*>& moved = scratchEntries;
    moved.clear();
    for (Collider* c : subtree) {
      ColliderEntry* e = c->link_.entry;
      if (!e || !e->joined || e->primary || bodyFor(*e->object) != &b) continue;
      extractOwn(*e);
      attach(*e, &b);
      moved.push_back(e);
    }
    b.primary = firstOnObject(b);
    if (b.primary) b.primary->primary = true;
    for (ColliderEntry* e : moved) {
      if (!e->primary) {
        setupOwn(*e);
        insertOwn(*e);
      }
      tell(*e, false);
    }
    setupBody(b);
    insertBody(b);
    Rigidbody::Run& run = b.rb->run_;
    b.body->setLinearVelocity(bt(run.velocity));
    b.body->setAngularVelocity(bt(run.angularVelocity));
  }

  // The collider stops giving its body the solid; the body takes the next one on its object.
  void unsetPrimary(ColliderEntry& e) {
    BodyEntry& b = *e.body;
    extractBody(b);
    e.primary = false;
    b.primary = nullptr;
    for (ColliderEntry* p : b.parts)
      if (p != &e && &p->collider->object() == &b.rb->object()) {
        extractOwn(*p);
        p->primary = true;
        b.primary = p;
        break;
      }
    setupBody(b);
    insertBody(b);
  }

  void leave(ColliderEntry& e) {
    if (e.dirty) std::erase(dirty, &e);
    if (e.joined) {
      for (ColliderEntry** link = &e.object->physicsColliders_; *link; link = &(*link)->nextOnObject)
        if (*link == &e) {
          *link = e.nextOnObject;
          break;
        }
      e.nextOnObject = nullptr;
      if (e.primary) unsetPrimary(e);
      extractOwn(e);
      attach(e, nullptr);
      std::erase_if(overlaps, [&](std::uint64_t k) { return keyHas(k, e.id); });
      std::erase_if(ignored, [&](std::uint64_t k) { return keyHas(k, e.id); });
      if (watcher) watcher->colliderLeft(*e.collider, e.mark);
    } else {
      std::erase(pendingColliders, &e);
    }
    e.collider->link_.world = nullptr;
    e.collider->link_.entry = nullptr;
    removeAt(colliders, spareColliders, e.index);
  }

  void leave(BodyEntry& b) {
    Rigidbody& r = *b.rb;
    if (b.joined) {
      extractBody(b);
      b.joined = false;  // bodyFor passes it by from here on
      if (r.object().physicsBody_ == &b) r.object().physicsBody_ = nullptr;
      if (b.moved) std::erase(movedBodies, &b);
      r.run_.velocity = toVec(b.body->getLinearVelocity());
      r.run_.angularVelocity = toVec(b.body->getAngularVelocity());
      if (b.primary) b.primary->primary = false;
      b.primary = nullptr;
      scratchEntries.assign(b.parts.begin(), b.parts.end());  // rebinding changes the list
      for (ColliderEntry* e : scratchEntries) {
        extractOwn(*e);
        attach(*e, nullptr);
        bind(*e);
        tell(*e, false);
      }
    } else {
      std::erase(pendingBodies, &b);
    }
    r.run_.force = r.run_.torque = r.run_.impulse = r.run_.angularImpulse = Vec3{};
    r.run_.entry = nullptr;
    r.run_.world = nullptr;
    removeAt(bodies, spareBodies, b.index);
  }

  // A new entry waits for the next cast or step to join. Entries that left are kept for the next
  // ones (fresh, but with their lists' storage), so colliders switched on and off cost no allocation;
  // a few hundred of them, enough for the ragdolls and effects of a fight.
  static constexpr std::size_t kSpareEntries = 512;
  // Trigger overlaps and moved things a frame has room for from the start.
  static constexpr std::size_t kContactsKept = 256;
  template <class T>
  static T& enlist(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& spare,
                   std::vector<T*>& pending) {
    if (spare.empty()) {
      list.push_back(std::make_unique<T>());
    } else {
      list.push_back(std::move(spare.back()));
      spare.pop_back();
    }
    list.back()->index = list.size() - 1;
    pending.push_back(list.back().get());
    return *list.back();
  }
  template <class T>
  static void removeAt(std::vector<std::unique_ptr<T>>& list, std::vector<std::unique_ptr<T>>& spare,
                       std::size_t i) {
    std::unique_ptr<T> gone = std::move(list[i]);
    if (i + 1 != list.size()) {
      list[i] = std::move(list.back());
      list[i]->index = i;
    }
    list.pop_back();
    if (spare.size() >= kSpareEntries) return;  // a scene torn down: the rest simply go
    gone->reset();
    spare.push_back(std::move(gone));
  }

  // ---- each step and each cast ---------------------------------------------------------------

  // Before a step Bullet renews the boxes of whatever moves itself; resting colliders need it here.
  void syncCollider(ColliderEntry& e, bool beforeStep) {
    Transform& t = e.object->transform;
    std::uint64_t v = t.version();
    bool moved = v != e.version;
    if (moved) {
      e.version = v;
      e.scale = t.lossyScale();
    }
    ColliderShape solid = e.collider->shape(e.scale);
    bool reshaped = !(solid == e.solid);
    bool retriggered = e.collider->isTrigger != e.trigger;
    const bool relayered = e.object->layer != e.layer;
    if (moved || reshaped || retriggered || relayered || e.refreshed)
      tell(e, !reshaped && !retriggered && !relayered && !e.refreshed);
    e.refreshed = false;
    if (relayered) {
      e.layer = e.object->layer;
      btCollisionObject* co = e.primary ? static_cast<btCollisionObject*>(e.body->body.get()) : &e.own;
      if (co->getBroadphaseHandle()) co->getBroadphaseHandle()->m_collisionFilterGroup = groupOf(e.layer);
    }
    if (!reshaped && !retriggered) {
      if (moved && !e.primary) {
        placeOwn(e);
        if (!beforeStep || !e.body) world->updateSingleAabb(&e.own);
      }
      return;
    }
    // A new solid or trigger flag: out of the world, changed, and back, so every pair is fresh.
    if (e.primary)
      extractBody(*e.body);
    else
      extractOwn(e);
    e.solid = solid;
    e.shape = makeShape(solid);
    e.trigger = e.collider->isTrigger;
    if (e.primary) {
      setupBody(*e.body);
      insertBody(*e.body);
    } else {
      setupOwn(e);
      insertOwn(e);
    }
  }

  void syncBody(BodyEntry& b, bool beforeStep) {
    Rigidbody& r = *b.rb;
    if (r.isKinematic != b.kinematic || r.useGravity != b.gravity || r.mass != b.mass) {
      extractBody(b);
      setupBody(b);
      insertBody(b);
    } else if (r.object().transform.version() != b.version) {
      placeBody(b, !b.kinematic);
      if (!b.kinematic) b.body->activate(true);
      if (!beforeStep) world->updateSingleAabb(b.body.get());
    }
  }

  void markDirty(ColliderEntry& e) {
    if (e.dirty || !e.joined) return;
    e.dirty = true;
    dirty.push_back(&e);
  }
  // The colliders and bodies on the moved transforms' objects: a move lists everything below it too.
  void markMoved() {
    engine.takeMovedTransforms(moved);
    for (Transform* t : moved) {
      SceneObject& o = t->object();
      for (ColliderEntry* e = o.physicsColliders_; e; e = e->nextOnObject) markDirty(*e);
      if (BodyEntry* b = o.physicsBody_; b && !b->moved) {
        b->moved = true;
        movedBodies.push_back(b);
      }
    }
  }

  // Only what moved, was refreshed or joined is read: a world of resting colliders costs nothing.
  void sync(bool beforeStep = false) {
    for (std::size_t i = 0; i < pendingColliders.size(); ++i) join(*pendingColliders[i]);
    pendingColliders.clear();
    for (std::size_t i = 0; i < pendingBodies.size(); ++i) join(*pendingBodies[i]);
    pendingBodies.clear();
    markMoved();
    for (std::size_t i = 0; i < dirty.size(); ++i) {
      dirty[i]->dirty = false;
      syncCollider(*dirty[i], beforeStep);
    }
    dirty.clear();
    // A step reads every body (its mass and kinds are plain fields); a cast only those that moved.
    if (beforeStep)
      for (auto& b : bodies) syncBody(*b, beforeStep);
    else
      for (BodyEntry* b : movedBodies) syncBody(*b, beforeStep);
    for (BodyEntry* b : movedBodies) b->moved = false;
    movedBodies.clear();
  }
  void syncForQuery() {
    if (engine.anyTransformMoved() || !dirty.empty() || !pendingColliders.empty() || !pendingBodies.empty())
      sync();
  }

  // Velocities set and forces added since the last step go to Bullet just before it.
  void applyPending() {
    for (auto& b : bodies) {
      Rigidbody::Run& run = b->rb->run_;
      btRigidBody& body = *b->body;
      if (!b->kinematic) {
        if (run.velocitySet) body.setLinearVelocity(bt(run.velocity));
        if (run.angularVelocitySet) body.setAngularVelocity(bt(run.angularVelocity));
        body.applyCentralImpulse(bt(run.impulse));
        body.applyTorqueImpulse(bt(run.angularImpulse));
        body.applyCentralForce(bt(run.force));
        body.applyTorque(bt(run.torque));
        if (run.velocitySet || run.angularVelocitySet || run.impulse.lengthSquared() > 0 ||
            run.angularImpulse.lengthSquared() > 0 || run.force.lengthSquared() > 0 ||
            run.torque.lengthSquared() > 0)
          body.activate(true);
        clampSpin(*b);
      }
      run.velocitySet = run.angularVelocitySet = false;
      run.force = run.torque = run.impulse = run.angularImpulse = Vec3{};
    }
  }

  void clampSpin(BodyEntry& b) {
    float limit = std::max(0.0f, b.rb->maxAngularVelocity);
    btVector3 w = b.body->getAngularVelocity();
    if (w.length2() > limit * limit) b.body->setAngularVelocity(w.normalized() * limit);
  }

  void writeBack() {
    for (auto& b : bodies) {
      Rigidbody& r = *b->rb;
      btRigidBody& body = *b->body;
      if (!b->kinematic && body.isActive()) {
        clampSpin(*b);
        const btTransform& pose = body.getWorldTransform();
        Quat rot = toQuat(pose.getRotation());
        Vec3 center = b->primary ? b->primary->solid.center : Vec3{};
        r.transform().setPosition(toVec(pose.getOrigin()) - rot * center);
        r.transform().setRotation(rot);
        b->version = r.transform().version();
      }
      r.run_.velocity = toVec(body.getLinearVelocity());
      r.run_.angularVelocity = toVec(body.getAngularVelocity());
    }
    // What the moved bodies carry along (their other colliders, bodies further down their trees)
    // goes with them now, so the next cast needn't read the whole world again.
    for (auto& b : bodies) {
      bool written = !b->kinematic && b->body->isActive();
      if (!written) {
        if (b->rb->object().transform.version() == b->version) continue;
        placeBody(*b, !b->kinematic);
        world->updateSingleAabb(b->body.get());
      }
      for (ColliderEntry* p : b->parts)
        if (!p->primary) {
          p->version = p->object->transform.version();
          placeOwn(*p);
          world->updateSingleAabb(&p->own);
        }
    }
    engine.takeMovedTransforms(moved);  // the step's own moves, all followed above
  }

  // New overlaps of a trigger with another collider, in the order they joined the world.
  void findEnters() {
    current.clear();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      ColliderEntry* a = entryOf(m->getBody0());
      ColliderEntry* b = entryOf(m->getBody1());
      if (!a || !b || (!a->trigger && !b->trigger)) continue;
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() <= 0) {
          if (a->id > b->id) std::swap(a, b);
          current.push_back({pairKey(*a, *b), a, b});
          break;
        }
    }
    std::sort(current.begin(), current.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                  current.end());
    enters.clear();
    auto old = overlaps.begin();
    for (const Contact& c : current) {
      while (old != overlaps.end() && *old < c.key) ++old;
      if (old == overlaps.end() || *old != c.key) enters.emplace_back(c.a->collider, c.b->collider);
    }
    overlaps.clear();
    for (const Contact& c : current) overlaps.push_back(c.key);
  }

  void tell(SceneObject& o, Collider& other) {
    listeners.clear();
    for (auto& c : o.components()) listeners.push_back(c.get());
    for (Component* c : listeners) c->onTriggerEnter(other);
  }
  // A listener may disable, destroy or move anything, even switch the scene: each call checks again.
  void dispatchEnters() {
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> due;
    due.swap(enters);
    auto present = [](const Ref<Collider>& c) { return c && c->link_.entry; };
    for (auto& [a, b] : due) {
      if (!present(a) || !present(b)) continue;
      tell(a->object(), *b);
      if (!present(a) || !present(b)) continue;
      tell(b->object(), *a);
    }
    due.clear();
    enters.swap(due);  // keeps the storage for the next step
  }

  struct CastLine {
    btVector3 from, to;
    float distance;
  };
  // Where a cast runs, with the world brought up to date for it; empty for a cast of no length.
  std::optional<CastLine> castLine(Vec3 origin, Vec3 direction, float maxDistance) {
    float length = direction.length();
    if (!(length > 1e-6f) || !(maxDistance > 0)) return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    syncForQuery();
    return CastLine{bt(origin), bt(origin + direction * (maxDistance / length)), maxDistance};
  }

  RaycastHit hitOf(const btCollisionObject* co, const btVector3& point, const btVector3& normal,
                   float distance) {
    const ColliderEntry& e = *entryOf(co);
    RaycastHit h;
    h.point = toVec(point);
    h.normal = toVec(normal.normalized());
    h.distance = distance;
    h.collider = e.collider;
    h.rigidbody = e.body ? e.body->rb : nullptr;
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &e.object->transform;
    h.isTrigger = e.collider->isTrigger;
    return h;
  }

  Engine& engine;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btEmptyShape emptyShape;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<ColliderEntry>> spareColliders;
  std::vector<Collider*> scratchColliders;  // a body's joining, kept between joins
  std::vector<ColliderEntry*> scratchEntries;
  std::vector<std::unique_ptr<BodyEntry>> spareBodies;
  std::vector<ColliderEntry*> pendingColliders;
  std::vector<BodyEntry*> pendingBodies;
  std::uint32_t nextId = 1;
  std::vector<ColliderEntry*> dirty;
  std::vector<BodyEntry*> movedBodies;
  std::vector<Transform*> moved;
  ColliderWatcher* watcher = nullptr;

  std::unordered_set<std::uint64_t> ignored;
  std::vector<std::uint64_t> overlaps;  // sorted keys of the trigger overlaps after the last step
  std::vector<Contact> current;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters;
  std::vector<Component*> listeners;
};

// ---- the service -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& addPhysics(Engine& engine) { return engine.addService(std::make_unique<PhysicsWorld>(engine)); }

btCollisionWorld& BulletAccess::world(PhysicsWorld& physics) { return *physics.impl_->world; }

void PhysicsWorld::frameDone(Engine&) { impl_->syncForQuery(); }

void PhysicsWorld::bringUpToDate() { impl_->syncForQuery(); }

int PhysicsWorld::steppedObjects() const { return impl_->world->getNumCollisionObjects(); }

PhysicsWorld* PhysicsWorld::of(Component& c) {
  Engine& e = c.engine();
  if (auto* w = e.service<PhysicsWorld>()) return w;
  static const std::string line =
      "No physics in this engine: colliders and rigid bodies stay out of any world";
  if (!e.log().contains(line)) e.log().info(line);
  return nullptr;
}

void PhysicsWorld::add(Collider& c) {
  ColliderEntry& e = impl_->enlist(impl_->colliders, impl_->spareColliders, impl_->pendingColliders);
  e.collider = &c;
  e.object = &c.object();
  e.id = impl_->nextId++;
  c.link_.world = this;
  c.link_.entry = &e;
}

void PhysicsWorld::remove(Collider& c) { impl_->leave(*c.link_.entry); }

void PhysicsWorld::refresh(Collider& c) {
  c.link_.entry->refreshed = true;
  impl_->markDirty(*c.link_.entry);
}

void PhysicsWorld::watch(ColliderWatcher* watcher) { impl_->watcher = watcher; }

void PhysicsWorld::add(Rigidbody& b) {
  BodyEntry& e = impl_->enlist(impl_->bodies, impl_->spareBodies, impl_->pendingBodies);
  e.rb = &b;
  b.run_.world = this;
  b.run_.entry = &e;
}

void PhysicsWorld::remove(Rigidbody& b) { impl_->leave(*b.run_.entry); }

void PhysicsWorld::physicsStep(Engine&, float dt) {
  Impl& m = *impl_;
  m.sync(true);
  m.applyPending();
  m.world->stepSimulation(dt, 0);
  m.writeBack();
  m.findEnters();
  m.dispatchEnters();
}

void PhysicsWorld::sceneChanged(Engine&) {
  // What is left in the world came along with the survivors of the load: it moves to the new world.
  Impl& m = *impl_;
  for (auto& b : m.bodies) m.extractBody(*b);
  for (auto& e : m.colliders) m.extractOwn(*e);
  m.build();
  for (auto& e : m.colliders)
    if (e->joined && !e->primary) m.insertOwn(*e);
  for (auto& b : m.bodies)
    if (b->joined) m.insertBody(*b);
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask mask) {
  auto line = impl_->castLine(origin, direction, maxDistance);
  if (!line) return std::nullopt;
  RayHits hits(line->from, line->to);
  hits.mask = mask;
  RayWalk walk(line->from, line->to, hits);
  impl_->broadphase->rayTest(line->from, line->to, walk);
  if (!hits.hasHit()) return std::nullopt;
  return impl_->hitOf(hits.m_collisionObject, hits.m_hitPointWorld, hits.m_hitNormalWorld,
                      hits.m_closestHitFraction * line->distance);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, LayerMask mask) {
  if (!(radius > 0)) return raycast(origin, direction, maxDistance, mask);
  auto line = impl_->castLine(origin, direction, maxDistance);
  if (!line) return std::nullopt;
  btSphereShape ball(radius);
  btTransform start(btQuaternion::getIdentity(), line->from), end(btQuaternion::getIdentity(), line->to);
  SweepHits hits(line->from, line->to);
  hits.mask = mask;
  impl_->world->convexSweepTest(&ball, start, end, hits);
  if (!hits.hasHit()) return std::nullopt;
  return impl_->hitOf(hits.m_hitCollisionObject, hits.m_hitPointWorld, hits.m_hitNormalWorld,
                      hits.m_closestHitFraction * line->distance);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, LayerMask mask) {
  Vec3 d = to - from;
  return raycast(from, d, d.length(), mask);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  Impl& m = *impl_;
  if (!a.link_.entry || !b.link_.entry || &a == &b) {
    m.engine.log().info("Cannot ignore collisions of '" + a.object().name + "' and '" + b.object().name +
                        "': both colliders must be enabled and distinct");
    return;
  }
  m.sync();  // both must be in the world to drop or find their pair
  ColliderEntry& ea = *a.link_.entry;
  ColliderEntry& eb = *b.link_.entry;
  std::uint64_t key = pairKey(ea, eb);
  auto objectOf = [](ColliderEntry& e) -> btCollisionObject* {
    return e.primary ? static_cast<btCollisionObject*>(e.body->body.get()) : &e.own;
  };
  btBroadphaseProxy* pa = objectOf(ea)->getBroadphaseHandle();
  btBroadphaseProxy* pb = objectOf(eb)->getBroadphaseHandle();
  if (ignore) {
    if (!m.ignored.insert(key).second) return;
    m.world->getPairCache()->removeOverlappingPair(pa, pb, &m.dispatcher);
    std::erase(m.overlaps, key);
  } else if (m.ignored.erase(key)) {
    // The broadphase only pairs on movement: a fresh proxy finds the pair again if they touch.
    if (ea.primary) {
      m.extractBody(*ea.body);
      m.insertBody(*ea.body);
    } else {
      m.extractOwn(ea);
      m.insertOwn(ea);
    }
  }
}

}  // namespace engine

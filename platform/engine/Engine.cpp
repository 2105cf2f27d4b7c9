// The frame loop: physics steps, starts, updates, routines, delayed calls, late updates, and the
// end of frame where objects die, scenes switch and stored settings are saved.
#include "platform/engine/Engine.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Slack for comparing sums of frame times: a total that lands a hair short of its target still
// counts as reached, so a wait, call or physics step does not slip to the next frame.
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxPhysicsStepsPerFrame = 16;  // a long frame never stalls the loop in physics

// Moves the entries that pass to the front, in their order, and returns where the others begin (in
// their order too). Unlike std::stable_partition it needs no buffer: a frame allocates nothing.
template <class T, class Keep>
typename std::vector<T>::iterator keepInOrder(std::vector<T>& list, Keep keep) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (keep(list[i])) {
      // With B and C passing, [A, B, C] becomes [B, A, C] and then [B, C, A]. Swapping rather than
      // overwriting keeps the rejected entries whole, so the callers can still reuse or free them.
      if (i != kept) std::swap(list[kept], list[i]);
      ++kept;
    }
  return list.begin() + static_cast<std::ptrdiff_t>(kept);
}
}  // namespace

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      log_(std::move(options.logSinks)),
      settings_(log_, std::move(options.settings)),
      links_(log_) {
  // The first scene and the survivors' scene never come in through switchTo, so they are marked
  // live here.
  scene_ = std::make_unique<Scene>(*this, "");
  scene_->live_ = true;
  survivors_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
  survivors_->live_ = true;
  // runRoutines never keeps more than this many spares, so handing an entry back does not
  // allocate.
  spareRoutines_.reserve(kSpareRoutines);
}

Engine::~Engine() {
  // Routines and calls hold plain pointers to their owners, and dropping a suspended routine
  // destroys its locals. Both therefore go while the scenes still exist; the services are members
  // and outlive the scenes.
  routines_.clear();
  calls_.clear();
  for (auto* list : {&components_, &updateList_, &lateList_, &fixedList_}) list->clear();
  pendingStart_.clear();
  build_.reset();
  scene_.reset();
  survivors_.reset();
}

// ---- objects -------------------------------------------------------------------------------

void Engine::noteMoved(Transform& t) {
  // The transform must not be listed already. Its slot is remembered so that forgetMoved can take
  // it out without a search.
  t.movedSlot_ = moved_.size();
  moved_.push_back(&t);
}

void Engine::forgetMoved(Transform& t) {
  std::size_t slot = t.movedSlot_;
  // The last entry fills the hole: forgetting A in [A, B, C] leaves [C, B], with C told its new
  // slot. If the transform is itself the last, it is written over itself, which is why its own
  // slot is cleared at the very end.
  moved_[slot] = moved_.back();
  moved_[slot]->movedSlot_ = slot;
  moved_.pop_back();
  t.movedSlot_ = Transform::kNotListed;
}

void Engine::takeMovedTransforms(std::vector<Transform*>& out) {
  out.clear();
  // The caller's emptied storage becomes the next list, so a caller that passes the same vector
  // each time keeps both buffers in use. Clearing the slots lets the next change list a transform
  // again.
  out.swap(moved_);
  for (Transform* t : out) t->movedSlot_ = Transform::kNotListed;
}

Scene& Engine::newScene(const std::string& name) {
  // Switching destroys the old scene before this returns, so pointers to its objects end here;
  // only survivors carry over.
  auto s = std::make_unique<Scene>(*this, name);
  switchTo(std::move(s));
  return *scene_;
}

// Copies one object, then its children, and records each original with its copy in the table.
// References are left alone here because they may point to something further on in the tree that
// has no copy yet. A component whose type is not registered or cannot be cloned is logged and left
// out.
static SceneObject& copyTree(Engine& engine, const SceneObject& src, SceneObject* parent, RemapTable& table) {
  SceneObject& o = engine.createObject(src.name, parent);
  o.tag = src.tag;
  o.layer = src.layer;
  o.setActive(src.activeSelf());
  o.transform.setLocalPosition(src.transform.localPosition());
  o.transform.setLocalRotation(src.transform.localRotation());
  o.transform.setLocalScale(src.transform.localScale());
  table[&src] = &o;
  for (auto& c : src.components()) {
    const TypeInfo* info = engine.registry().typeOf(*c);
    if (!info || !info->clone) {
      engine.log().info("Cannot copy a component of '" + src.name + "': its type is not registered");
      continue;
    }
    Component& copy = o.addComponent(info->clone(*c));
    table[c.get()] = &copy;
  }
  for (SceneObject* child : src.transform.children()) copyTree(engine, *child, &o, table);
  return o;
}

// The second pass of instantiate, run once the table covers the whole tree. Only fields with a
// remap function are touched; the others stay as the clone made them.
static void remapTree(Engine& engine, SceneObject& o, const RemapTable& table) {
  for (auto& c : o.components()) {
    const TypeInfo* info = engine.registry().typeOf(*c);
    if (!info) continue;
    for (auto& f : info->fields)
      if (f.remap) f.remap(*c, table);
  }
  for (SceneObject* child : o.transform.children()) remapTree(engine, *child, table);
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
  // The earlier hold is restored rather than simply lifted. When a loader or the overload below
  // already holds the hooks, the copy is not awakened here and that is left to the outer holder.
  bool held = hooksHeld_;
  hooksHeld_ = true;
  RemapTable table;
  SceneObject& copy = copyTree(*this, original, parent, table);
  remapTree(*this, copy, table);
  hooksHeld_ = held;
  if (!hooksHeld_) copy.awaken();
  return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
  // Holding the hooks around the inner call keeps it from awakening the copy, so the first hooks
  // to run already see the final position and rotation.
  bool held = hooksHeld_;
  hooksHeld_ = true;
  SceneObject& copy = instantiate(original, nullptr);
  copy.transform.setPosition(position);
  copy.transform.setRotation(rotation);
  hooksHeld_ = held;
  if (!hooksHeld_) copy.awaken();
  return copy;
}

void Engine::destroy(SceneObject& object) {
  // Only marks and queues; finishFrame does the work. The mark keeps an object from being queued
  // twice and hides it from the look-ups at once. Templates are ignored.
  if (object.destroyQueued_ || object.isTemplate()) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

void Engine::destroy(Component& component) {
  // Components carry no queued mark, so the queue itself is searched. finishFrame removes the
  // component from its object, and a second entry would point at something already gone.
  if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), &component) ==
      componentDestroyQueue_.end())
    componentDestroyQueue_.push_back(&component);
}

SceneObject* Engine::find(const std::string& name) const {
  // The running scene is searched first, so its object wins over a survivor of the same name.
  for (const Scene* s : {scene_.get(), survivors_.get()})
    for (auto& o : s->objects_)
      if (o->activeInHierarchy_ && !o->destroyQueued_ && o->name == name) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::findWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (const Scene* s : {scene_.get(), survivors_.get()})
    for (auto& o : s->objects_)
      if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag == tag) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Engine::allObjects() const {
  std::vector<SceneObject*> out;
  for (const Scene* s : {survivors_.get(), scene_.get()})
    for (auto& o : s->objects_) out.push_back(o.get());
  return out;
}

void Engine::hashTimers(Fnv& h) const {
  for (const auto& e : routines_) {
    // Ended entries may wait in the list until the next sweep; skipping them keeps the hash
    // independent of when that happens.
    if (!e->alive) continue;
    detail::hashRef(e->owner, false, h);
    h.text(e->name);
    h.values(e->resumeAt, e->suspendedFrame, e->routine.done() ? WaitKind::None : e->routine.promise().wait);
  }
  h.value(std::uint64_t{0xC0FFEE});  // routines apart from calls
  for (const CallEntry& c : calls_) {
    if (!c.alive) continue;
    detail::hashRef(c.owner, false, h);
    h.values(c.due, c.period);
  }
}

// ---- components ----------------------------------------------------------------------------

void Engine::registerComponent(Component& c) {
  // Registering twice is harmless. A component joins all four lists, and runHook later drops it
  // from those it has no use for. The slots follow the list order used here, which compactLists
  // and componentGone must share.
  if (c.registered_) return;
  c.registered_ = true;
  componentsChanged();
  std::size_t k = 0;
  for (auto* list : {&components_, &updateList_, &lateList_, &fixedList_}) {
    c.slots_[k++] = list->size();
    list->push_back(&c);
  }
}

void Engine::addPendingStart(Component& c) {
  // The slot may be left over from an earlier list, so it counts only if this component really
  // sits there. After runStarts trades the lists, an old slot 3 lies outside the empty list and
  // the component is added afresh.
  if (c.startSlot_ < pendingStart_.size() && pendingStart_[c.startSlot_] == &c) return;  // waiting already
  c.startSlot_ = pendingStart_.size();
  pendingStart_.push_back(&c);
}

// Drops the gaps and tells each component where it now sits.
void Engine::compactLists() {
  std::size_t k = 0;
  for (auto* list : {&components_, &updateList_, &lateList_, &fixedList_}) {
    std::erase(*list, nullptr);
    for (std::size_t i = 0; i < list->size(); ++i) (*list)[i]->slots_[k] = i;
    ++k;
  }
  listsHaveGaps_ = false;
}

template <void (Component::*Hook)(), std::uint8_t Skip>
void Engine::runHook(std::vector<Component*>& list) {
  // The count is taken first and entries are reached by index: a hook may add components, which
  // can move the storage, and those wait for the next pass.
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->runnable_) continue;
    if (c->skips_ & Skip) {
      // The entry is emptied, not erased, so the indexes of the running loop hold. The component
      // stays in components_ and in its other lists.
      list[i] = nullptr;
      listsHaveGaps_ = true;
      continue;
    }
    (c->*Hook)();
  }
}

void Engine::componentGone(Component& c, bool timersSwept) {
  if (c.hasTimers_ && !timersSwept) {
    stopRoutines(c, nullptr);
    dropCalls(c);
  }
  std::size_t k = 0;
  for (auto* list : {&components_, &updateList_, &lateList_, &fixedList_}) {
    std::size_t slot = c.slots_[k++];
    // The slot is checked against the list because runHook may have dropped this component, and
    // compacting then gives its old place to another. Entries are emptied rather than erased since
    // a hook loop may be under way.
    if (slot < list->size() && (*list)[slot] == &c) (*list)[slot] = nullptr;
  }
  listsHaveGaps_ = true;
  if (c.startSlot_ < pendingStart_.size() && pendingStart_[c.startSlot_] == &c)
    pendingStart_[c.startSlot_] = nullptr;
  c.registered_ = false;
  c.runnable_ = false;
  // Makes the lists gathered by ofType stale before the component is freed, so no look-up returns
  // it afterwards.
  componentsChanged();
}

void Engine::runStarts() {
  // The two lists trade places, so starts asked for during these go to the next frame and neither
  // list gives its storage back.
  std::vector<Component*>& pending = starting_;
  pending.swap(pendingStart_);
  for (std::size_t i = 0; i < pending.size(); ++i) {
    Component* c = pending[i];
    // componentGone empties entries in pendingStart_ only, not in the list being run, so a
    // component that left during these starts is recognised by registered_.
    if (!c || c->started_ || !c->registered_) continue;
    if (!c->enabled_ || !c->object_->activeInHierarchy_) continue;  // starts when it is next enabled
    // Set before the hook, so if onStart leads to another start request for this component, the
    // next pass skips it.
    c->started_ = true;
    c->refreshRunnable();
    c->onStart();
  }
  pending.clear();
}

// ---- routines ------------------------------------------------------------------------------

void Engine::addRoutine(Component& owner, const std::string& name, Routine routine) {
  if (!routine.valid()) return;
  // Refused here because runRoutines ends any routine whose object is inactive.
  if (!owner.object_->activeInHierarchy_) {
    log_.info("Routine '" + name + "' not started: object '" + owner.object_->name + "' is inactive");
    return;
  }
  owner.hasTimers_ = true;
  // Entries of finished routines are used again: a weapon starts some with every shot.
  std::unique_ptr<RoutineEntry> entry;
  if (spareRoutines_.empty()) {
    entry = std::make_unique<RoutineEntry>(RoutineEntry{&owner, name, std::move(routine)});
  } else {
    entry = std::move(spareRoutines_.back());
    spareRoutines_.pop_back();
    *entry = RoutineEntry{&owner, name, std::move(routine)};
  }
  // Entries live on the heap, so a routine that starts another in its first run may grow this list
  // without moving the entry that runRoutine is using.
  routines_.push_back(std::move(entry));
  runRoutine(*routines_.back());
}

void Engine::runRoutine(RoutineEntry& e) {
  bool running = e.routine.resume();
  // The exception kept by the promise is thrown again only to read its message. A failing routine
  // is logged and ended, and the frame goes on.
  if (e.routine.promise().error) {
    try {
      std::rethrow_exception(e.routine.promise().error);
    } catch (const std::exception& ex) {
      log_.info("Routine '" + e.name + "' on '" + e.owner->object_->name + "' failed: " + ex.what());
    } catch (...) {
      log_.info("Routine '" + e.name + "' on '" + e.owner->object_->name + "' failed");
    }
    running = false;
  }
  if (!running) {
    e.alive = false;
    return;
  }
  const auto& p = e.routine.promise();
  // A routine resumes in a later frame at the earliest: one suspended in frame 10 is passed over
  // by runRoutines until frame 11. Waits count scaled time, so 0.5 seconds begun at time 2.0 end
  // at 2.5, and a time scale of 0 holds them.
  e.suspendedFrame = time_.frameCount;
  e.resumeAt = p.wait == WaitKind::Seconds ? time_.time + p.seconds : time_.time;
}

void Engine::stopRoutines(Component& owner, const std::string* name) {
  // Only marks the entries. A routine may be stopping itself, and its coroutine must not be
  // destroyed while it runs; the sweep in runRoutines does that.
  for (auto& e : routines_)
    if (e->alive && e->owner == &owner && (!name || e->name == *name)) e->alive = false;
}

void Engine::runRoutines() {
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.alive || e.suspendedFrame >= time_.frameCount) continue;
    // An inactive object ends its routines; they are not paused and do not go on when it is active
    // again.
    if (!e.owner->object_->activeInHierarchy_) {
      e.alive = false;
      continue;
    }
    if (e.routine.promise().wait == WaitKind::Seconds && time_.time + kTimeEpsilon < e.resumeAt) continue;
    runRoutine(e);
  }
  // Live routines keep their order, which is the order they resume in and the order hashTimers
  // reads. Finished entries become spares up to the limit, and the erase frees the rest.
  auto dead = keepInOrder(routines_, [](const auto& e) { return e->alive; });
  for (auto it = dead; it != routines_.end(); ++it) {
    (*it)->routine.reset();
    if (spareRoutines_.size() < kSpareRoutines) spareRoutines_.push_back(std::move(*it));
  }
  routines_.erase(dead, routines_.end());
}

// ---- delayed calls -------------------------------------------------------------------------

void Engine::scheduleCall(Component& owner, std::function<void(Component&)> call, float delay, float period) {
  owner.hasTimers_ = true;
  // A negative delay counts as 0. A call due at once still runs this frame if runCalls is yet to
  // come, but one scheduled from inside another call waits for the next frame.
  calls_.push_back(CallEntry{&owner, std::move(call), time_.time + std::max(0.0f, delay), period});
}

void Engine::dropCalls(Component& owner) {
  for (auto& c : calls_)
    if (c.owner == &owner) c.alive = false;
}

void Engine::runCalls() {
  for (std::size_t i = 0, n = calls_.size(); i < n; ++i) {
    if (!calls_[i].alive || time_.time + kTimeEpsilon < calls_[i].due) continue;
    if (!calls_[i].owner->object_->activeInHierarchy_) {
      calls_[i].alive = false;  // due while its object is hidden: dropped
      continue;
    }
    // Out of the list while it runs: the call may schedule more and move the list. Entries are only
    // added during the loop, so it goes back to the same place.
    std::function<void(Component&)> call = std::move(calls_[i].call);
    if (calls_[i].period >= 0)
      calls_[i].due += std::max(calls_[i].period, 1e-4f);
    else
      calls_[i].alive = false;
    call(*calls_[i].owner);
    calls_[i].call = std::move(call);
  }
  std::erase_if(calls_, [](const CallEntry& c) { return !c.alive; });
}

// ---- the frame -----------------------------------------------------------------------------

void Engine::step(float frameTime) {
  frameTime = std::max(0.0f, frameTime);
  ++time_.frameCount;
  time_.unscaledDeltaTime = frameTime;
  time_.unscaledTime += frameTime;
  time_.deltaTime = frameTime * time_.timeScale;
  time_.time += time_.deltaTime;
  // Moves a fifth of the way to the new value each frame: from 0.010 with a frame of 0.020 it
  // becomes 0.012. The first frame has nothing to blend with and is taken as it is.
  time_.smoothDeltaTime = time_.frameCount == 1
                              ? time_.deltaTime
                              : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;

  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->beginFrame(*this);

  // Unused time carries over: with a fixed step of 0.02, a frame of 0.05 runs two steps and leaves
  // 0.01 for the next.
  fixedAccumulator_ += time_.deltaTime;
  for (int steps = 0; fixedAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime; ++steps) {
    if (steps == kMaxPhysicsStepsPerFrame) {
      // The backlog is dropped, not carried: at a step of 0.02, a one second frame simulates 0.32
      // seconds and forgets the rest.
      fixedAccumulator_ = 0;
      break;
    }
    fixedAccumulator_ -= time_.fixedDeltaTime;
    runHook<&Component::onFixedUpdate, Component::kSkipFixed>(fixedList_);
    for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->physicsStep(*this, time_.fixedDeltaTime);
  }

  // Starts come just before the updates, so a waiting component gets its onStart ahead of this
  // frame's onUpdate pass.
  runStarts();
  runHook<&Component::onUpdate, Component::kSkipUpdate>(updateList_);
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->afterUpdate(*this);
  runRoutines();
  runCalls();
  runHook<&Component::onLateUpdate, Component::kSkipLate>(lateList_);
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->endFrame(*this);
  // Services see the dying objects one last time in endFrame, while frameDone runs after the
  // deaths and any scene switch.
  finishFrame();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->frameDone(*this);
}

void Engine::destroyNow(SceneObject& o, bool timersSwept) {
  // Walks a copy of the children, as hooks may change the list. Children go first, while their
  // parent is still whole. Nothing is freed here: objects and components are only marked, and the
  // caller releases them.
  for (SceneObject* child : std::vector<SceneObject*>(o.transform.children()))
    destroyNow(*child, timersSwept);
  for (auto& c : o.components_) {
    if (c->notifiedEnabled_) {
      c->notifiedEnabled_ = false;
      c->onDisable();
    }
    if (c->created_) c->onDestroy();
    componentGone(*c, timersSwept);
    c->markDestroyed();
  }
  o.markDestroyed();
}

void Engine::finishFrame() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    // The queues are swapped out because the hooks below may destroy more; those requests land in
    // the empty queues and the outer loop handles them in this same frame.
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      if (!c->alive()) continue;
      if (c->notifiedEnabled_) {
        c->notifiedEnabled_ = false;
        c->onDisable();
      }
      if (c->created_) c->onDestroy();
      componentGone(*c);
      c->markDestroyed();
      auto& list = c->object_->components_;
      list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }));
    }
    std::vector<SceneObject*> objs;
    objs.swap(destroyQueue_);
    std::vector<Scene*> scenesWithDead;
    for (SceneObject* o : objs) {
      if (!o->alive()) continue;  // went with a destroyed parent
      destroyNow(*o);
      // Takes the dead object out of a parent that lives on, which would otherwise keep a pointer
      // to it.
      o->transform.setParent(nullptr, false);
      std::vector<SceneObject*> tree{o};
      while (!tree.empty()) {
        SceneObject* t = tree.back();
        tree.pop_back();
        scenesWithDead.push_back(t->scene_);
        tree.insert(tree.end(), t->transform.children().begin(), t->transform.children().end());
      }
    }
    // One pass per scene over its objects, not one per destroyed object.
    std::sort(scenesWithDead.begin(), scenesWithDead.end());
    scenesWithDead.erase(std::unique(scenesWithDead.begin(), scenesWithDead.end()), scenesWithDead.end());
    // Objects are freed only now, after all the hooks of this batch have run, so those hooks can
    // still reach one another's objects.
    for (Scene* scene : scenesWithDead) {
      auto& list = scene->objects_;
      auto dead = keepInOrder(list, [](auto& p) { return p->alive(); });
      while (list.end() != dead) list.pop_back();  // the latest first: children go before their parents
    }
  }
  if (listsHaveGaps_) compactLists();

  if (build_) {
    try {
      float p = build_->step();
      // The reported progress stays within 0 and 1 and never falls, even if the build gives a
      // lower figure.
      if (asyncLoad_) asyncLoad_->progress_ = std::max(asyncLoad_->progress_, std::clamp(p, 0.0f, 1.0f));
      if (build_->done()) {
        auto next = build_->take();
        // The build and its handle are cleared before the switch, since hooks of the new scene may
        // ask for another load, which a later reset would wipe out.
        build_.reset();
        if (asyncLoad_) {
          asyncLoad_->progress_ = 1;
          asyncLoad_->done_ = true;
          asyncLoad_.reset();
        }
        switchTo(std::move(next));
      }
    } catch (const std::exception& ex) {
      log_.info(std::string("Scene could not be loaded: ") + ex.what());
      build_.reset();
      asyncLoad_.reset();
    }
  } else if (pendingLoad_) {
    std::string name = *pendingLoad_;
    // Cleared before loading for the same reason: a request made as the new scene awakens stays
    // for the next frame.
    pendingLoad_.reset();
    try {
      auto build = source_->begin(*this, name);
      while (!build->done()) build->step();
      switchTo(build->take());
    } catch (const std::exception& ex) {
      log_.info("Scene '" + name + "' could not be loaded: " + ex.what());
    }
  }

  // Comes last, so settings changed by the hooks above are included.
  settings_.frameFlush();
}

void Engine::loadScene(const std::string& name) { requestLoad(name, false); }

std::shared_ptr<const AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
  auto load = std::make_shared<AsyncLoad>();
  requestLoad(name, true);
  // The request must come first, as it is what creates the build. If there is none afterwards, the
  // handle stays at progress 0 and is never done.
  if (build_) asyncLoad_ = load;
  return load;
}

void Engine::requestLoad(const std::string& name, bool async) {
  std::string resolved = source_ ? source_->resolve(name) : std::string();
  if (resolved.empty()) {
    log_.info("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return;
  }
  if (!async) {
    // A later request in the same frame replaces an earlier one.
    pendingLoad_ = resolved;
    return;
  }
  try {
    build_ = source_->begin(*this, resolved);
  } catch (const std::exception& ex) {
    log_.info("Scene '" + resolved + "' could not be loaded: " + ex.what());
    build_.reset();
  }
}

void Engine::switchTo(std::unique_ptr<Scene> next) {
  // Survivors move out of the old scene with their whole tree.
  std::vector<SceneObject*> leaving;
  auto& old = scene_->objects_;
  for (auto& o : old) {
    SceneObject* root = o.get();
    while (root->parent()) root = root->parent();
    // The mark is read on the root alone: a marked child under a plain root goes with the old
    // scene. Moving an object out leaves an empty entry, which the erase below removes.
    if (root->survivesLoad_ && !root->destroyQueued_) {
      o->scene_ = survivors_.get();
      survivors_->objects_.push_back(std::move(o));
    }
  }
  std::erase(old, nullptr);
  for (SceneObject* r : scene_->roots()) destroyNow(*r, true);
  // One pass for the routines and calls of the whole scene, not one per component.
  const Scene* leavingScene = scene_.get();
  // Runs before the old scene is freed, because it reads each owner's object. Survivors already
  // belong to the other scene, so their routines and calls go on.
  for (auto& e : routines_)
    if (e->alive && &e->owner->object_->scene() == leavingScene) e->alive = false;
  for (auto& call : calls_)
    if (call.alive && &call.owner->object_->scene() == leavingScene) call.alive = false;
  // Queued entries of the old scene would point to freed objects at the next finishFrame; those of
  // survivors stay.
  std::erase_if(destroyQueue_, [&](SceneObject* o) { return &o->scene() == leavingScene; });
  std::erase_if(componentDestroyQueue_, [&](Component* c) { return &c->object_->scene() == leavingScene; });
  compactLists();

  std::unique_ptr<Scene> retired = std::move(scene_);
  // The new scene is in place before the old one is freed, so destructors that reach the engine
  // find a valid running scene.
  scene_ = std::move(next);
  retired.reset();
  scene_->live_ = true;
  // All components are registered before any object awakens, so a hook that looks for others by
  // type finds the whole scene, whatever the order of the roots.
  for (auto& o : scene_->objects_)
    for (auto& c : o->components_) registerComponent(*c);
  time_.sceneLoadedAt = time_.time;
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->sceneChanged(*this);
  for (SceneObject* r : scene_->roots()) r->awaken();
}

}  // namespace engine

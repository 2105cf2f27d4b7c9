// `aim OBJ` (or `aim OBJ/CHILD`): the mouse look turns toward the object's centre over one frame, as
// a drag would.
#include "game/weapon/AimCommand.h"

#include "platform/engine/physics/Collider.h"
#include "platform/kit/MouseLook.h"
#include "platform/script/CommandTable.h"
#include "platform/script/ScriptRunner.h"

namespace game {

namespace {

// The middle of the object's first solid (its own or a child's); else where the object stands.
engine::Vec3 centreOf(const engine::SceneObject& o) {
  if (const auto* c = o.getInChildren<engine::Collider>()) return c->transform().transformPoint(c->center);
  return o.transform.position();
}

// OBJ, or OBJ/CHILD/… down from it, for targets whose names repeat elsewhere in the scene.
engine::SceneObject& targetOf(script::ScriptRunner& r, const std::string& path) {
  std::size_t slash = path.find('/');
  engine::SceneObject* o = &r.object(path.substr(0, slash));
  while (slash != std::string::npos) {
    std::size_t next = path.find('/', slash + 1);
    std::string part =
        path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    engine::SceneObject* child = o->findChild(part);
    if (!child) throw script::CheckFailed("expected \"" + part + "\" under \"" + o->name + "\", got none");
    o = child;
    slash = next;
  }
  return *o;
}

script::Step aim(const script::Args& a, script::ScriptRunner&) {
  std::string name = a.rest(0);
  return [name](script::ScriptRunner& r) -> script::Play {
    engine::SceneObject& target = targetOf(r, name);
    if (!target.activeInHierarchy())
      throw script::CheckFailed("expected an active object \"" + name + "\" to aim at, got an inactive one");
    kit::MouseLook* look = r.engine().findFirst<kit::MouseLook>();
    if (!look) throw script::CheckFailed("expected a player with a mouse look to aim, got none");
    look->lookToward(centreOf(target));
    co_await r.frames(1);
    co_return;
  };
}

}  // namespace

void addWeaponCommands(script::CommandTable& table) { table.addDirect("aim", aim); }

}  // namespace game

// `aim OBJ`: the mouse look turns toward the object's centre over one frame, as a drag would.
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

script::Step aim(const script::Args& a, script::ScriptRunner&) {
  std::string name = a.rest(0);
  return [name](script::ScriptRunner& r) {
    engine::SceneObject& target = r.object(name);
    if (!target.activeInHierarchy())
      throw script::CheckFailed("expected an active object \"" + name + "\" to aim at, got an inactive one");
    kit::MouseLook* look = r.engine().findFirst<kit::MouseLook>();
    if (!look) throw script::CheckFailed("expected a player with a mouse look to aim, got none");
    look->lookToward(centreOf(target));
    r.frames(1);
  };
}

}  // namespace

void addWeaponCommands(script::CommandTable& table) { table.add("aim", aim); }

}  // namespace game

// The script command `aim OBJ`: turns the player's view toward an object's centre, so scripts and
// tests can shoot at named targets. `aim OBJ/CHILD` names a child of OBJ (depth-first), for names
// that repeat in a scene.
#pragma once

namespace script {
class CommandTable;
}

namespace game {

// Adds `aim` to a command table (a copy of the standard one, handed to the script runner).
void addWeaponCommands(script::CommandTable& table);

}  // namespace game

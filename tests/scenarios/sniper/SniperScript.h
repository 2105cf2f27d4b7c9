// Sniper missions played as a player plays them: chosen in the hub's list, armed in its armoury, then
// only the scope, the zoom, aiming, firing and taps.
#pragma once

#include <string>
#include <vector>

namespace snipertest {

// The hub's way into mission `index` (from 0) with rifle `rifle`, as the highest unlocked mission,
// up to its briefing panel in "NightSniper".
std::string enterMission(int index, int rifle = 0);
// The start button, the wait for the rifle to settle, the scope up and the zoom in.
std::string startAndScope();
// One shot at a part of a person of the running mission ("Guard 1/Head"), and the wait for the bolt.
std::string shoot(int index, const std::string& part);
// One shot at any object ("Block 1/Square", the ground of the first mission's square).
std::string shootAt(const std::string& path);
// The mission root's checkEnemyDead field, as the script names it ("\"Mission 3\" checkEnemyDead.camera").
std::string missionField(int index, const std::string& field);

}  // namespace snipertest

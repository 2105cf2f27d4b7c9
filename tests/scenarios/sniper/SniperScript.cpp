// Scripts that play a sniper mission from the hub.
#include "scenarios/sniper/SniperScript.h"

namespace snipertest {

std::string enterMission(int index, int rifle) {
  std::string n = std::to_string(index);
  // The stored level counts from 1, so index 2 stores 3 and makes the third mission the highest
  // unlocked.
  std::string script = "set levelIndex " + std::to_string(index + 1) + "\n";
  if (rifle != 0) script += "set once 1\nset Guns" + std::to_string(rifle) + " 1\n";
  script += "load gunSelection\nwait 5.1\ntap levelManagerTrue\nframes 1\ntap \"missionSelectButton " + n +
            "\"\ntap armouryNext\nframes 1\n";
  // Rifle 0 is neither unlocked nor picked; the armoury's initial choice is taken as it stands.
  if (rifle != 0) script += "tap \"ButtonSelect " + std::to_string(rifle) + "\"\nframes 1\n";
  return script + "tap selectGun\nwait 1\nexpect scene NightSniper\n";
}

std::string startAndScope() { return "tap startMission\nwait 2.2\npress scope\ntapAt 0.42 0.07\n"; }

std::string shoot(int index, const std::string& part) {
  return shootAt("Mission " + std::to_string(index + 1) + "/" + part);
}

// The 1.6 s counts towards every timing that callers check after a shot. The path is quoted
// because object names contain spaces.
std::string shootAt(const std::string& path) { return "aim \"" + path + "\"\npress fire\nwait 1.6\n"; }

std::string missionField(int index, const std::string& field) {
  return "\"Mission " + std::to_string(index + 1) + "\" checkEnemyDead." + field;
}

}  // namespace snipertest

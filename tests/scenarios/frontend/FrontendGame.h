// The front end as the game runs it: an engine set up like the app's, the first scene running, and
// short helpers for scripts, screens, sounds and a content copy with stand-in maps.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scenarios/ScenarioHarness.h"
#include "support/TempDir.h"

namespace frontendtest {

namespace fs = std::filesystem;

inline const fs::path kShipped = fs::path(GAME_SOURCE_DIR) / "content";

// The shipped content with small stand-ins for the two commando maps (or the scenes named), so the
// front end's last step can be seen landing whatever state the real maps are in. Each has `objects`
// plain objects, so a background load of it takes several frames.
class ContentWithMaps {
 public:
  explicit ContentWithMaps(int objects = 1200,
                           const std::vector<std::string>& maps = {"Smokefactory", "DustIndia"});
  const fs::path& path() const { return dir_.path(); }

 private:
  harness::TempDir dir_;
};

class FrontendGame : public scenario::ScenarioHarness {
 public:
  explicit FrontendGame(const fs::path& content = kShipped) : ScenarioHarness(content) {}

  engine::Settings& settings() { return engine().settings(); }

  // Loads a scene by name and runs the frame it arrives in.
  void open(const std::string& scene);

  // The running screen's component.
  template <class T>
  T& screen() {
    T* t = engine().findFirst<T>();
    if (!t) throw std::runtime_error("no such screen component in " + engine().scene().name());
    return *t;
  }
  // What a finger would meet wrongly among the pressable buttons shown (only those below `within`, when
  // given): a button off the screen or cut by its edge, covered at its centre, or overlapping another.
  // `buttons` gets how many were looked at.
  std::vector<std::string> layoutFaults(const engine::SceneObject* within = nullptr, std::size_t* buttons = nullptr);
  // The one-shot clips the sound service has played, oldest first.
  std::vector<std::string> sounds();
};

}  // namespace frontendtest

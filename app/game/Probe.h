// For tests that drive the game from outside (a browser's touch events, say): with --probe the game
// prints on stdout, now and then and only when it changed, where its touchable UI is on the screen
// and where the player stands, looks and how full the magazine is.
//
//   probe screen W H                 the screen in pixels
//   probe ui X Y W H NAME            an active button or touch control (pixels, origin top left)
//   probe ui end                     the end of the list that began at "probe screen"
//   probe player X Y Z YAW BULLETS   metres, degrees about the vertical (0 = +z), rounds loaded
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/EngineService.h"

namespace app {

class Probe : public engine::EngineService {
 public:
  void frameDone(engine::Engine& engine) override;

 private:
  std::string lastUi_, lastPlayer_;
};

}  // namespace app

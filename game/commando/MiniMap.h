// The mini map of a commando level: a north-up square of the map (east to the right) with the
// footprints of its tall solids (buildings, and the walls round the map that make its outline), a dot
// for every shown marker (the living enemies and the companion: a marker is hidden when its
// character dies) and the player's arrow on top, pointing where the player faces.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

// Puts its object on the mini map while it is shown.
class MiniMapMarker : public engine::Component {
 public:
  engine::Color color{1, 0.2f, 0.15f, 1};

  // The markers shown now, in the order they were shown; reset with the module.
  static std::vector<engine::Ref<MiniMapMarker>> shown;

  void onEnable() override;
  void onDisable() override;

  static void describe(engine::Describe<MiniMapMarker>& d);
};

class MiniMap : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> player;  // empty: the object tagged "Player"
  engine::Vec3 worldCenter;                 // the map point at the middle of the square
  float worldSize = 220;                    // metres across the square
  float solidHeight = 2;                    // static solids taller than this are drawn
  engine::Color solidColor{0.55f, 0.6f, 0.55f, 0.9f};
  engine::Color playerColor{1, 1, 1, 1};
  float dotSize = 6;
  int maxDots = 64;
  // The player's arrow: pictures NAME_00 to NAME_15 of textures/ui, step k pointing k × 22.5°
  // clockwise from north; empty: a plain dot.
  std::string arrowSprite = "map_arrow";
  float arrowSize = 14;

  static constexpr int kArrowSteps = 16;
  // The arrow's step for a facing (any length, only its x and z count): 0 north, 4 east.
  static int arrowStep(engine::Vec3 facing);

  void onStart() override;
  void onLateUpdate() override;

  static void describe(engine::Describe<MiniMap>& d);

 private:
  engine::SceneObject& makeImage(const std::string& name, engine::Color color, engine::Vec2 size);
  bool place(engine::SceneObject& image, engine::Vec3 world) const;
  void turnArrow();
  std::vector<engine::Ref<engine::SceneObject>> dots_;
  engine::Ref<engine::SceneObject> playerDot_;
  std::vector<std::string> arrowNames_;
  int shownStep_ = -1;
};

}  // namespace game

// The mini map of a commando level: a north-up square (east to the right) round the player, cut from
// a picture of the map drawn once when the level starts from the footprints of its solids (buildings
// as lit blocks casting a shadow, the walls round the map, low cover in a darker tone, on the
// streets' asphalt), with a dot for every shown marker (the living enemies and the companion: a marker
// is hidden when its character dies; one past the square's edge sits on the edge, toward it) and the
// player's arrow on top, pointing where the player faces. The picture is one image drawn as one quad.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/render/Texture.h"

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
  engine::Vec3 worldCenter;                 // the map point at the middle of the picture
  float worldSize = 220;                    // metres across the picture
  float viewSize = 100;                     // metres across the square shown; 0 or past worldSize: all of it
  float solidHeight = 2;                    // static solids taller than this are buildings and walls
  int pictureSize = 512;                    // pixels across the picture
  engine::Color groundColor{0.2f, 0.21f, 0.22f, 1};
  engine::Color solidColor{0.78f, 0.76f, 0.7f, 1};  // a roof; taller ones a little lighter
  engine::Color coverColor{0.42f, 0.4f, 0.36f, 1};  // crates, sandbags, cars
  engine::Color playerColor{1, 1, 1, 1};
  float dotSize = 9;
  std::string dotSprite = "map_dot";  // a character's dot (tinted by its marker); empty: a square
  int maxDots = 64;
  // The player's arrow: pictures NAME_00 to NAME_15 of textures/ui, step k pointing k × 22.5°
  // clockwise from north; empty: a plain dot.
  std::string arrowSprite = "map_arrow";
  float arrowSize = 16;

  static constexpr int kArrowSteps = 16;
  static constexpr int kLargestPicture = 2048;
  // The arrow's step for a facing (any length, only its x and z count): 0 north, 4 east.
  static int arrowStep(engine::Vec3 facing);

  // The picture drawn at the start (null before); its sprite name is the image's.
  const engine::Texture* picture() const { return picture_.get(); }
  // Where a map point lies on the picture, 0 to 1 from its top left (north-west) corner.
  engine::Vec2 pictureUv(engine::Vec3 world) const;
  // Metres a pixel of the shown square is worth.
  float metresPerPixel() const;

  void onStart() override;
  void onLateUpdate() override;

  static void describe(engine::Describe<MiniMap>& d);

 private:
  engine::SceneObject& makeImage(const std::string& name, engine::Color color, engine::Vec2 size);
  void drawPicture();
  float shownSize() const;
  engine::Vec2 side() const;
  // Puts the image at the map point, on the square's edge toward it when it lies outside.
  void place(engine::SceneObject& image, engine::Vec3 world) const;
  void turnArrow();
  std::vector<engine::Ref<engine::SceneObject>> dots_;
  engine::Ref<engine::SceneObject> playerDot_;
  std::vector<std::string> arrowNames_;
  std::shared_ptr<const engine::Texture> picture_;
  engine::Vec3 viewCenter_;
  int shownStep_ = -1;
};

}  // namespace game

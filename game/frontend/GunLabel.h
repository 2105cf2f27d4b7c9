// A label that names or rates the gun of one weapon slot, written from the gun table when the
// screen opens, so a screen shows the gun it will store; and a picture of a slot's gun.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace game {

class GunLabel : public engine::Component {
 public:
  int slot = 0;                   // the weapon slot the screen stores for this gun
  std::string format = "{name}";  // see GunTable::label
  engine::Ref<engine::Text> label;  // empty: the Text on this object

  void onCreate() override;

  static void describe(engine::Describe<GunLabel>& d);
};

// Sets the Image on its object to the picture of a slot's gun when it is created.
class GunPicture : public engine::Component {
 public:
  int slot = -1;  // -1: the stored "SelectedGunIndex", the gun the player carries

  void onCreate() override;

  static void describe(engine::Describe<GunPicture>& d);
};

}  // namespace game

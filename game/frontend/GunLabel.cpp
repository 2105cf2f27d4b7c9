// Gun labels from the gun table.
#include "game/frontend/GunLabel.h"

#include "game/core/Keys.h"
#include "game/weapon/GunTable.h"
#include "platform/engine/ui/Image.h"

namespace game {

// Both components read the gun table once, at creation, so a later change of slot or of the stored
// gun does not show by itself.
void GunLabel::onCreate() {
  if (!label) label = get<engine::Text>();
  const GunTable* table = GunTable::of(engine());
  if (!table || !label) return;
  // With no gun in the slot, the label keeps the text it had.
  if (const Gun* gun = table->find(slot))
    label->text = GunTable::label(*gun, format);
  else
    engine().log().info("GunLabel on '" + object().name + "': no gun in slot " + std::to_string(slot) +
                        " of the gun table");
}

void GunLabel::describe(engine::Describe<GunLabel>& d) {
  d.field("slot", &GunLabel::slot).field("format", &GunLabel::format).field("label", &GunLabel::label);
}

void GunPicture::onCreate() {
  auto* image = get<engine::Image>();
  const GunTable* table = GunTable::of(engine());
  if (!table || !image) return;
  // Slot 0 is a real slot, so only negatives use the setting: with -1 and a stored 7, slot 7 is
  // pictured.
  int wanted = slot >= 0 ? slot : engine().settings().getInt(keys::SelectedGunIndex);
  if (const Gun* gun = table->find(wanted)) image->sprite = GunTable::pictureOf(*gun);
}

void GunPicture::describe(engine::Describe<GunPicture>& d) { d.field("slot", &GunPicture::slot); }

}  // namespace game

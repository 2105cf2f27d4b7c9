// Gun labels from the gun table.
#include "game/frontend/GunLabel.h"

#include "game/weapon/GunTable.h"

namespace game {

// Fills a text once, on creation, from the gun table's entry for its slot; without a table or a
// text it stops silently, and an unknown slot is logged and leaves the text unchanged.
void GunLabel::onCreate() {
  if (!label) label = get<engine::Text>();
  const GunTable* table = GunTable::of(engine());
  if (!table || !label) return;
  if (const Gun* gun = table->find(slot))
    label->text = GunTable::label(*gun, format);
  else
    engine().log().info("GunLabel on '" + object().name + "': no gun in slot " + std::to_string(slot) +
                        " of the gun table");
}

void GunLabel::describe(engine::Describe<GunLabel>& d) {
  d.field("slot", &GunLabel::slot).field("format", &GunLabel::format).field("label", &GunLabel::label);
}

}  // namespace game

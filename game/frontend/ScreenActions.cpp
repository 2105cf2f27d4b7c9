// The shared steps of the front-end screens.
#include "game/frontend/ScreenActions.h"

#include <cstdio>

#include "game/ads/AdManager.h"
#include "game/core/Keys.h"
#include "platform/engine/ui/Button.h"
#include "platform/tween/Tween.h"

namespace game::frontend {

// Gives the front-end screens their common steps, so that absent services, objects and components
// are passed over quietly instead of being tested in each screen. Sounds go through the shared
// SoundManager instance, and list access goes through one bounds check. Currency and rank labels
// are built from stored settings, so the settings stay the single source for what is displayed.
// Links are composed from the application's named entries before they are opened.
void playSound(void (SoundManager::*sound)()) {
  if (SoundManager* s = SoundManager::instance.get()) (s->*sound)();
}

void watchVideoForCoins(engine::Component& screen, int coins) {
  playSound(&SoundManager::OnButtonPressedSound);
  // Without an ad service the button sound has already played, but no video is requested and
  // nothing is paid.
  if (AdManager* ads = AdManager::Instance(screen.engine()))
    ads->ShowRewardedVideo(screen, [&engine = screen.engine(), coins] {
      engine.settings().addInt(keys::GameCurrency, coins);
    });
}

void setShown(const ObjectRef& object, bool shown) {
  if (object) object->setActive(shown);
}

engine::SceneObject* entry(const ObjectList& list, long long index) {
  // Negative indices are rejected before the cast to unsigned, which makes the comparison with
  // size valid. Callers must still test the result for null.
  if (index < 0 || static_cast<unsigned long long>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void setShown(const ObjectList& list, long long index, bool shown) {
  if (engine::SceneObject* o = entry(list, index)) o->setActive(shown);
}

void setAllShown(const ObjectList& list, bool shown) {
  for (const ObjectRef& o : list) setShown(o, shown);
}

void slideModel(const ObjectList& models, long long index, std::optional<float> x, std::optional<float> y,
                std::optional<float> z) {
  engine::SceneObject* model = entry(models, index);
  if (!model) return;
  // Axes without a value are passed on empty rather than as 0, which would be a real target.
  // Giving only x therefore sets no target for y or z.
  tween::TweenArgs args;
  args.x = x;
  args.y = y;
  args.z = z;
  args.time = 0.5f;
  args.isLocal = true;
  tween::moveTo(*model, args);
}

void setPressable(const ObjectRef& object, bool pressable) {
  // Does nothing when the reference is empty or the object carries no Button. Visibility is not
  // changed.
  if (auto* button = object ? object->get<engine::Button>() : nullptr) button->interactable = pressable;
}

void showText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void showCurrency(engine::Engine& engine, const engine::Ref<engine::Text>& label) {
  showText(label, std::to_string(engine.settings().getInt(keys::GameCurrency)));
}

void showPlayerLevel(engine::Engine& engine, const engine::Ref<engine::Text>& label) {
  showText(label, "LV . " + std::to_string(engine.settings().getInt(keys::PlayerLevel)));
}

void goToScene(engine::Engine& engine, const std::string& scene) {
  engine.time().timeScale = 1;
  engine.loadScene(scene);
}

void openNamedLink(engine::Engine& engine, const std::string& name) {
  engine.links().open(engine.app().link(name));
}

std::string openStorePage(engine::Engine& engine) {
  // The identifier is appended directly, so the "store" entry must end exactly where the
  // identifier begins.
  std::string link = engine.app().link("store") + engine.app().identifier;
  engine.links().open(link);
  return link;
}

std::string MyEscapeURL(const std::string& url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Reading bytes as unsigned keeps values above 127 positive, so the shift below yields a valid
  // table index. Multi-byte characters are escaped one byte at a time.
  for (unsigned char c : url) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.' || c == '~';
    // A literal "+" is escaped first, so the only "%20"s are the spaces.
    if (unreserved) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";
    } else {
      out += '%';
      // The high four bits come first, then the low four. "+" is 0x2B and becomes "%2B", so "A+ B"
      // turns into "A%2B%20B".
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string feedbackMailLink(engine::Engine& engine) {
  const engine::AppInfo& app = engine.app();
  // The product name is escaped so that a space or "&" in it cannot break up the link. The address
  // from the "feedback" entry is inserted as it stands.
  return "mailto:" + app.link("feedback") + "?subject=" + MyEscapeURL(app.productName) +
         "&body=" + MyEscapeURL("");
}

bool gunOwned(const engine::Settings& settings, int gun) {
  // Only gun 1 depends on a stored purchase, and only the value 1 counts as bought. For the others
  // the range decides, so -1 and 10 are not owned.
  if (gun == 1) return settings.getInt(keys::BuyGun(1)) == 1;
  return gun >= 0 && gun <= 9;
}

std::string shortNumber(float value) {
  char buf[32];
  // Seven digits hide small float errors: 35.0 prints as "35" and 0.5 as "0.5". Large values
  // switch to exponent form, so 12345678 prints as "1.234568e+07". The longest result fits the
  // buffer easily.
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

}  // namespace game::frontend

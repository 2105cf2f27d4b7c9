// What every front-end screen does alike: sounds through the sound service, showing and hiding
// objects, currency labels, scene changes, links and gun ownership.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"

namespace game::frontend {

using ObjectRef = engine::Ref<engine::SceneObject>;
using ObjectList = std::vector<ObjectRef>;

// One named sound of the sound service; nothing when the run has none.
void playSound(void (SoundManager::*sound)());

// Entry `index` of a configured list; null outside it.
engine::SceneObject* entry(const ObjectList& list, long long index);

void setShown(const ObjectRef& object, bool shown);
// An index outside the list shows or hides nothing.
void setShown(const ObjectList& list, long long index, bool shown);
void setAllShown(const ObjectList& list, bool shown);
// Moves a gun model to a local position in half a second, linear; the axes not given stay.
void slideModel(const ObjectList& models, long long index, std::optional<float> x,
                std::optional<float> y = {}, std::optional<float> z = {});
// Makes the button on the object pressable or not.
void setPressable(const ObjectRef& object, bool pressable);

void showText(const engine::Ref<engine::Text>& label, const std::string& text);
// "GameCurrency" as a plain decimal number.
void showCurrency(engine::Engine& engine, const engine::Ref<engine::Text>& label);
// The player's rank as the gun screens show it: "LV . " and the stored "PlayerLevel".
void showPlayerLevel(engine::Engine& engine, const engine::Ref<engine::Text>& label);

// The button sound, then a rewarded video from the ad service that adds `coins` to "GameCurrency"
// once it is watched to the end.
void watchVideoForCoins(engine::Component& screen, int coins);

// Every way between screens runs at normal speed.
void goToScene(engine::Engine& engine, const std::string& scene);

// A link of content/app.json by its name.
void openNamedLink(engine::Engine& engine, const std::string& name);
// Opens the game's own store page (the store's app-details prefix and the application identifier)
// and returns its link.
std::string openStorePage(engine::Engine& engine);
// Standard URL escaping (a space becomes "+"), then every "+" as "%20", so mail clients that do
// not read "+" as a space still show the words apart.
std::string MyEscapeURL(const std::string& url);
// The feedback mail: the product name as subject, an empty body.
std::string feedbackMailLink(engine::Engine& engine);

// Gun 0 is everyone's, gun 1 is bought with currency, guns 2 to 9 belong to every player.
bool gunOwned(const engine::Settings& settings, int gun);

// A number in its short form: at most seven significant digits, no trailing zeros.
std::string shortNumber(float value);

}  // namespace game::frontend

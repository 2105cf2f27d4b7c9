// The stored-settings keys the game reads and writes: the one catalogue of them.
#pragma once

#include <string>

namespace game::keys {

// Commando missions, menus and shared progress.
inline constexpr const char* IsforFirsttime = "IsforFirsttime";
inline constexpr const char* GameCurrency = "GameCurrency";
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Level = "Level";
inline constexpr const char* LevelInfo = "LevelInfo";
inline constexpr const char* Level1Info = "Level1Info";
inline constexpr const char* SelectedGunIndex = "SelectedGunIndex";
inline constexpr const char* BuyGunPrefix = "BuyGun";
inline constexpr const char* PlayerLevel = "PlayerLevel";
inline constexpr const char* levelNumber = "levelNumber";
inline constexpr const char* HeadShots = "HeadShots";
inline constexpr const char* ForhealthFunc = "ForhealthFunc";
inline constexpr const char* ShowcutScene = "ShowcutScene";
inline constexpr const char* CurrencyMaker = "CurrencyMaker";
inline constexpr const char* Episode = "Episode";
inline constexpr const char* namePanel = "namePanel";
inline constexpr const char* playerName = "playerName";
// The settings pop-up's sliders, in percent from 0 to 100 (nothing stored: 100): every sound, and
// the background music on top of that.
inline constexpr const char* SoundVolume = "SoundVolume";
inline constexpr const char* MusicVolume = "MusicVolume";

// Sniper missions.
inline constexpr const char* levelIndex = "levelIndex";
inline constexpr const char* gunSelected = "gunSelected";
inline constexpr const char* once = "once";
inline constexpr const char* GunsPrefix = "Guns";
inline constexpr const char* playerCoins = "playerCoins";
inline constexpr const char* playerCash = "playerCash";

// "BuyGun" + 0…9 and "Guns" + 0, 1, …: a prefix and a decimal number, no separator.
inline std::string BuyGun(int n) { return BuyGunPrefix + std::to_string(n); }
inline std::string Guns(int n) { return GunsPrefix + std::to_string(n); }

}  // namespace game::keys

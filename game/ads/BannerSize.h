// The banner sizes the ad service can ask for.
#pragma once

namespace game {

enum class BannerSize { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, SmartBanner = 4 };

}  // namespace game

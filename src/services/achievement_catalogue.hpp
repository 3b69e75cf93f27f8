#pragma once

#include <span>
#include <string_view>

namespace kw::services {

// One achievement of the game and the reward paid per confirmed unlock.
struct Achievement {
    std::string_view name;
    int cash = 0;
    int gold = 0;
    // The name is also its progress-store key; false only for the first-three-levels one.
    bool keyed = true;
};

inline constexpr std::string_view kAchievementFirst3Levels = "achievement_first_3_levels";
// The game's one leaderboard.
inline constexpr std::string_view kLeaderboardSniperMasters = "leaderboard_sniper_masters";

// The fifteen achievements.
std::span<const Achievement> achievement_catalogue();
// nullptr for a name not in the catalogue.
const Achievement* find_achievement(std::string_view name);

}  // namespace kw::services

/*
 * Holds the fixed table of achievements with their rewards and finds a row by name with a linear
 * scan.
 */
#include "services/achievement_catalogue.hpp"

#include <array>

#include "state/keys.hpp"

namespace kw::services {
namespace {

namespace keys = state::keys;

// The size is spelled out, so a row too many does not compile, while a missing one would leave a
// last entry with an empty name that find_achievement returns for an empty name.
constexpr std::array<Achievement, 15> kCatalogue = {{
    {keys::kAchievement5Headshots, 300, 1, true},
    {keys::kAchievement7HeadShots, 250, 1, true},
    {keys::kAchievementClearLevelWithSmg, 200, 1, true},
    {keys::kAchievementClearLevelWithSniper, 200, 1, true},
    {keys::kAchievementKillAllEnemy, 250, 1, true},
    {keys::kAchievementNoEnergyLost, 250, 1, true},
    {keys::kAchievement20HeadShotsInWavesMode, 250, 1, true},
    {keys::kAchievement2WavesQuest, 250, 1, true},
    {keys::kAchievement5WavesCleared, 250, 1, true},
    {keys::kAchievement10EnemyWave, 200, 1, true},
    {keys::kAchievement2000Score, 250, 1, true},
    {keys::kAchievementAllWeaponUnlock, 300, 1, true},
    {kAchievementFirst3Levels, 500, 2, false},
    {keys::kAchievementFirstWeaponUnlock, 300, 1, true},
    {keys::kAchievement50000Score, 300, 1, true},
}};

}  // namespace

std::span<const Achievement> achievement_catalogue() {
    return kCatalogue;
}

// The comparison is exact and case-sensitive. The returned pointer goes into the constant table,
// so it stays valid for the whole run.
const Achievement* find_achievement(std::string_view name) {
    for (const Achievement& a : kCatalogue) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

}  // namespace kw::services

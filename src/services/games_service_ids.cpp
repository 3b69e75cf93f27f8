/*
 * Translates between the game's achievement or leaderboard names and the games service's
 * identifiers, scanning one constant table in either direction.
 */
#include "services/games_service_ids.hpp"

#include <array>
#include <string>

#include "platform/engine/core/log.hpp"
#include "services/achievement_catalogue.hpp"
#include "state/keys.hpp"

namespace kw::services {
namespace {

namespace keys = state::keys;

// The names are the same constants the achievement catalogue uses, so an identifier confirmed by
// the service can be turned into a name and then into its reward. A name spelled differently here
// would break that chain and the reward would not be paid.
constexpr std::array<GamesServiceId, 16> kIdentifiers = {{
    {keys::kAchievement5Headshots, "CgkIkestrelwatch01"},
    {keys::kAchievement7HeadShots, "CgkIkestrelwatch02"},
    {keys::kAchievementClearLevelWithSmg, "CgkIkestrelwatch03"},
    {keys::kAchievementClearLevelWithSniper, "CgkIkestrelwatch04"},
    {keys::kAchievementKillAllEnemy, "CgkIkestrelwatch05"},
    {keys::kAchievementNoEnergyLost, "CgkIkestrelwatch06"},
    {keys::kAchievement20HeadShotsInWavesMode, "CgkIkestrelwatch07"},
    {keys::kAchievement2WavesQuest, "CgkIkestrelwatch08"},
    {keys::kAchievement5WavesCleared, "CgkIkestrelwatch09"},
    {keys::kAchievement10EnemyWave, "CgkIkestrelwatch10"},
    {keys::kAchievement2000Score, "CgkIkestrelwatch11"},
    {keys::kAchievementAllWeaponUnlock, "CgkIkestrelwatch12"},
    {kAchievementFirst3Levels, "CgkIkestrelwatch13"},
    {keys::kAchievementFirstWeaponUnlock, "CgkIkestrelwatch14"},
    {keys::kAchievement50000Score, "CgkIkestrelwatch15"},
    {kLeaderboardSniperMasters, "CgkIkestrelwatchLB"},
}};

}  // namespace

std::span<const GamesServiceId> identifier_table() {
    return kIdentifiers;
}

std::string_view games_service_id(std::string_view name) {
    for (const GamesServiceId& row : kIdentifiers) {
        if (row.name == name)
            return row.id;
    }
    // Callers get an empty view rather than an error, so this log line is the only sign of a
    // misspelt name.
    engine::log("games service: no identifier for \"" + std::string(name) + "\"");
    return {};
}

std::string_view name_of_identifier(std::string_view id) {
    // Empty is what games_service_id returns for an unknown name, so it must not be matched
    // against the rows.
    if (id.empty())
        return {};
    for (const GamesServiceId& row : kIdentifiers) {
        if (row.id == id)
            return row.name;
    }
    return {};
}

}  // namespace kw::services

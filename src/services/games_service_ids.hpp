#pragma once

#include <span>
#include <string_view>

namespace kw::services {

// Length of every identifier the games service issues.
inline constexpr std::size_t kGamesServiceIdLength = 18;

// One row of the identifier table.
struct GamesServiceId {
    std::string_view name;  // achievement or leaderboard name
    std::string_view id;    // issued by the games service for this game
};

// The identifier table: the games-service identifier of each of the fifteen achievements and
// of the leaderboard. One constant table of the game, the same in every scene.
std::span<const GamesServiceId> identifier_table();
// The identifier of achievement or leaderboard `name`. A name not in the table logs
// "games service: no identifier for \"<name>\"" and gives an empty identifier.
std::string_view games_service_id(std::string_view name);
// The name whose identifier equals `id` exactly (case-sensitive), or empty.
std::string_view name_of_identifier(std::string_view id);

}  // namespace kw::services

#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::services {

// Length of every identifier the games service issues.
inline constexpr std::size_t kGamesServiceIdLength = 18;

// The identifier table: games-service identifier of each of the fifteen achievements and of
// the leaderboard, by name. Immutable; copies share one table.
class IdentifierTable {
public:
    using Entries = std::map<std::string, std::string, std::less<>>;

    IdentifierTable() = default;
    // Throws std::invalid_argument unless `entries` names every achievement of the catalogue
    // and the leaderboard exactly once, each with a distinct 18-character identifier of
    // letters, digits, '-' or '_'.
    explicit IdentifierTable(Entries entries);

    // The identifier of `name`, or empty when the table has none.
    std::string_view id_of(std::string_view name) const;
    // The name whose identifier equals `id` exactly, or empty.
    std::string_view name_of(std::string_view id) const;
    bool empty() const { return entries_ == nullptr; }
    const Entries& entries() const;

private:
    std::shared_ptr<const Entries> entries_;
};

// Carries the scene's identifier table, for the games-service operations of the game.
class GamesServiceIds : public engine::Component {
public:
    IdentifierTable ids;
};

// The identifier table of the running scene's GamesServiceIds, or an empty table when the
// scene has none.
IdentifierTable scene_identifiers(const engine::Engine& engine);
// The identifier of achievement or leaderboard `name` in the running scene, or empty.
std::string games_service_id(const engine::Engine& engine, std::string_view name);

}  // namespace kw::services

namespace kw::engine {

// Scene files write the table as an object {"achievement_5_headshots": "CgkI...", ...}; {} is
// no table.
template <>
struct FieldCodec<services::IdentifierTable> {
    static void read(const nlohmann::json& j, services::IdentifierTable& v, LoadContext&);
    static nlohmann::json write(const services::IdentifierTable& v, SaveContext&);
};

}  // namespace kw::engine

#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/core/component.hpp"
#include "services/games_service_ids.hpp"

namespace kw::engine {
class Engine;
}

namespace kw::services {

// Connects the game to the games service: signs the player in when first enabled, opens the
// service's screens from buttons, and reports achievements and scores. The static operations
// work whether or not a playServicesScript exists; they reach the engine's GamesService
// (throwing std::logic_error when the program set up none). Identifiers come from the game's
// identifier table.
class playServicesScript : public engine::Component {
public:
    // Sets up and activates the games service with the default configuration and signs the
    // player in; on success the service's pop-ups move to the bottom. No retry on failure.
    void signin();
    // Opens the leaderboard screen of leaderboard_sniper_masters when signed in.
    void showLeaderboard();
    // Opens the achievements screen when signed in.
    void showAchievement();

    // Adds steps to an incremental achievement; the outcome is ignored.
    static void IncrementAchievement(engine::Engine& engine, const std::string& id,
                                     int stepsToIncrement);
    // Reports `score` for the leaderboard; the outcome is ignored.
    static void AddScoreToLeaderboard(engine::Engine& engine, const std::string& leaderboardId,
                                      std::int64_t score);
    // Reports the achievement `id` as complete (progress 100). Its confirmation pays the
    // reward; no sign-in check is made first.
    static void UnlockAchievement(engine::Engine& engine, const std::string& id);
    // Confirmation of an unlock request for `id`: on success stores 2 under the achievement's
    // key and pays its reward only if the key held 0 or less, so requests repeated before the
    // first answer pay once. The first-three-levels achievement has no key and pays on every
    // confirmation. Unknown identifiers and failures change nothing.
    static void OnUnlockConfirmed(engine::Engine& engine, const std::string& id, bool success);

    // Registers the scene type "playServicesScript": its methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
};

}  // namespace kw::services

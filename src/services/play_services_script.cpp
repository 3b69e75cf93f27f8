#include "services/play_services_script.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/sdk/games_service.hpp"
#include "services/achievement_catalogue.hpp"
#include "state/keys.hpp"

namespace kw::services {

void playServicesScript::start() {
    signin();
}

void playServicesScript::signin() {
    sdk::GamesService& service = sdk::games_service(engine());
    service.initialize(sdk::GamesServiceConfigBuilder().build());
    service.activate();
    // The service outlives the scene; the callback holds nothing of this component.
    service.sign_in([&service](bool success) {
        if (success)
            service.set_popup_gravity(sdk::kGravityBottom);
    });
}

void playServicesScript::showLeaderboard() {
    sdk::GamesService& service = sdk::games_service(engine());
    if (!service.signed_in())
        return;
    service.show_leaderboard(std::string(games_service_id(kLeaderboardSniperMasters)));
}

void playServicesScript::showAchievement() {
    sdk::GamesService& service = sdk::games_service(engine());
    if (!service.signed_in())
        return;
    service.show_achievements();
}

void playServicesScript::IncrementAchievement(engine::Engine& engine, const std::string& id,
                                              int stepsToIncrement) {
    sdk::games_service(engine).increment_achievement(id, stepsToIncrement, nullptr);
}

void playServicesScript::AddScoreToLeaderboard(engine::Engine& engine,
                                               const std::string& leaderboardId,
                                               std::int64_t score) {
    sdk::games_service(engine).report_score(leaderboardId, score, nullptr);
}

void playServicesScript::UnlockAchievement(engine::Engine& engine, const std::string& id) {
    // The handler holds nothing of the scene, so a scene change before the answer arrives
    // does not lose the reward.
    engine::Engine* owner = &engine;
    sdk::games_service(engine).report_progress(
        id, 100.0, [owner, id](bool success) { OnUnlockConfirmed(*owner, id, success); });
}

void playServicesScript::OnUnlockConfirmed(engine::Engine& engine, const std::string& id,
                                           bool success) {
    if (!success)
        return;
    const Achievement* achievement = find_achievement(name_of_identifier(id));
    if (achievement == nullptr)
        return;
    // The mark and the reward go together, so that another process confirming the same
    // achievement meanwhile cannot be paid as well.
    engine::progress_store(engine).transaction([achievement](engine::StoreTransaction& t) {
        if (achievement->keyed) {
            // Only the confirmation that turns the key into confirmed pays.
            const bool paid_before =
                t.get_int(achievement->name, state::keys::kAchievementNotConfirmed) >
                state::keys::kAchievementNotConfirmed;
            t.set_int(achievement->name, state::keys::kAchievementConfirmed);
            if (paid_before)
                return;
        }
        t.add_int(state::keys::kTotalScore, achievement->cash);
        t.add_int(state::keys::kTotalGold, achievement->gold);
    });
}

void playServicesScript::register_type(engine::TypeRegistry& types) {
    types.add<playServicesScript>("playServicesScript")
        .method("signin", &playServicesScript::signin)
        .method("showLeaderboard", &playServicesScript::showLeaderboard)
        .method("showAchievement", &playServicesScript::showAchievement);
}

}  // namespace kw::services

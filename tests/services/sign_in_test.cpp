#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.hpp"
#include "services/achievement_catalogue.hpp"
#include "services_fixture.hpp"

namespace kw::services::testing {
namespace {

// Presses an on-screen button bound to `method` of the scene's playServicesScript.
void press(engine::Engine& engine, std::string_view method) {
    auto* script = engine.find("PlayServices")->get_component<playServicesScript>();
    script->type_info()->method(method)->call(*script, {});
}

TEST_F(ServicesTest, SignInOnFirstEnableMovesPopupsToTheBottomAndOpensTheScreens) {
    engine::LogCapture log;
    engine_->load_scene_now("Menu");
    EXPECT_FALSE(service_->active());
    run(1);  // Start signs in; the answer is one frame away
    EXPECT_TRUE(service_->active());
    EXPECT_FALSE(service_->signed_in());
    press(*engine_, "showLeaderboard");
    press(*engine_, "showAchievement");
    EXPECT_THAT(log.lines(), ::testing::IsEmpty());
    EXPECT_EQ(service_->popup_gravity(), sdk::kGravityTop);

    run(1);
    EXPECT_TRUE(service_->signed_in());
    EXPECT_EQ(service_->popup_gravity(), sdk::kGravityBottom);
    press(*engine_, "showLeaderboard");
    press(*engine_, "showAchievement");
    EXPECT_THAT(log.lines(),
                ::testing::ElementsAre("games service: signed in",
                                       "games service: leaderboard screen " +
                                           games_service_id(*engine_, kLeaderboardSniperMasters),
                                       "games service: achievements screen"));
}

TEST_F(ServicesTest, AFailedSignInIsNotRetriedUntilTheSceneStartsAgain) {
    engine::LogCapture log;
    service_->set_behaviour(sdk::GamesServiceBehaviour::fail_sign_in);
    engine_->load_scene_now("Menu");
    run(3);
    service_->set_behaviour(sdk::GamesServiceBehaviour::succeed);
    run(10);
    EXPECT_FALSE(service_->signed_in());
    EXPECT_EQ(service_->popup_gravity(), sdk::kGravityTop);
    press(*engine_, "showLeaderboard");
    press(*engine_, "showAchievement");
    EXPECT_THAT(log.lines(), ::testing::ElementsAre("games service: sign-in failed"));

    // Unlocks are still handed to the service, which turns a signed-out player down.
    playServicesScript::UnlockAchievement(*engine_,
                                          games_service_id(*engine_, kAchievementFirst3Levels));
    EXPECT_EQ(service_->pending_answers(), 1u);
    run(2);
    EXPECT_THAT(store().entries(), ::testing::IsEmpty());

    engine_->reload_scene();
    run(3);
    EXPECT_TRUE(service_->signed_in());
}

TEST_F(ServicesTest, ABadIdentifierTableStopsTheSceneWithTheReason) {
    try {
        engine_->load_scene_now("BadIds");
        FAIL() << "the scene loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("BadIds.json"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("ids"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("\"achievement_5_headshots\" has 5 characters"));
    }
}

TEST(IdentifierTable, RejectsTablesThatCannotMapEveryNameBackAndForth) {
    IdentifierTable::Entries full;
    int n = 0;
    for (const Achievement& a : achievement_catalogue()) {
        ++n;
        full[std::string(a.name)] =
            "CgkIkestrelwatch" + std::to_string(n / 10) + std::to_string(n % 10);
    }
    full[std::string(kLeaderboardSniperMasters)] = "CgkIkestrelwatchLB";
    const IdentifierTable table(full);
    EXPECT_EQ(table.id_of("achievement_7_head_shots"), "CgkIkestrelwatch02");
    EXPECT_EQ(table.name_of("CgkIkestrelwatchLB"), kLeaderboardSniperMasters);
    EXPECT_EQ(table.name_of("CgkIKESTRELWATCHLB"), "");
    EXPECT_EQ(table.id_of("achievement_unknown"), "");

    struct Case {
        const char* fault;
        std::function<void(IdentifierTable::Entries&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"missing achievement", [](auto& e) { e.erase("achievement_kill_all_enemy"); },
         "no identifier for \"achievement_kill_all_enemy\""},
        {"missing leaderboard", [](auto& e) { e.erase("leaderboard_sniper_masters"); },
         "no identifier for \"leaderboard_sniper_masters\""},
        {"unknown name", [](auto& e) { e["achievement_typo"] = "CgkIkestrelwatch99"; },
         "\"achievement_typo\" is no achievement"},
        {"17 characters", [](auto& e) { e["achievement_2000_score"] = "CgkIkestrelwatch1"; },
         "has 17 characters"},
        {"19 characters", [](auto& e) { e["achievement_2000_score"] = "CgkIkestrelwatch111"; },
         "has 19 characters"},
        {"space", [](auto& e) { e["achievement_2000_score"] = "CgkIkestrelwatch 1"; },
         "a character other than"},
        {"shared identifier",
         [](auto& e) { e["achievement_2000_score"] = e["achievement_50000_score"]; },
         "is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        IdentifierTable::Entries entries = full;
        c.change(entries);
        try {
            IdentifierTable bad(entries);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace kw::services::testing

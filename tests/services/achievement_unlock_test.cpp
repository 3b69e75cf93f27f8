/*
 * Follows an achievement from the request through the games service's answer to the reward in the
 * store. Tests normally sign in, load a scene, send requests through playServicesScript or let the
 * scene's UnlockRequester do so, run enough frames for the answers and then read the store. For an
 * achievement with a key, the value 2 marks it as paid and keeps later confirmations from paying
 * again. Tests that loop over cases call reset() first so that no balance carries over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/achievement_catalogue.hpp"
#include "services_fixture.hpp"
#include "state/keys.hpp"

namespace kw::services::testing {
namespace {

namespace keys = state::keys;

// Neither lookup is checked, so the loaded scene must have a "Controller" with an UnlockRequester.
// It is looked up anew at each use, as a scene load replaces the object.
UnlockRequester& requester(engine::Engine& engine) {
    return *engine.find("Controller")->get_component<UnlockRequester>();
}

TEST_F(ServicesTest, RequestsRepeatEveryFrameUntilConfirmedAndOnlyTheFirstConfirmationPays) {
    for (int delay : {0, 2}) {
        SCOPED_TRACE(delay);
        // Without it the second round would start with the key at 2 and the requester would have
        // nothing left to ask for.
        reset();
        sign_in();
        service_->set_answer_delay(delay);
        engine_->load_scene_now("Mission");

        // With a delay of 2 this is 7 frames: requests go out in frames 1 to 3, and the other four
        // leave time for all three answers. Only the first pays, hence 300 and 1 and not three
        // times as much.
        run(delay + 5);
        // Requests of frames 1..delay+1 went out before the first answer arrived; the later
        // answers find the key at 2 and pay nothing.
        EXPECT_EQ(requester(*engine_).requests, delay + 1);
        EXPECT_EQ(store().get_int(keys::kAchievement5Headshots), 2);
        EXPECT_EQ(store().get_int(keys::kTotalScore), 300);
        EXPECT_EQ(store().get_int(keys::kTotalGold), 1);
        EXPECT_EQ(service_->pending_answers(), 0u);
    }
}

TEST_F(ServicesTest, AnUnansweredOrFailedUnlockChangesNothingAndIsAskedAgain) {
    struct Case {
        const char* name;
        bool signed_in;
        sdk::GamesServiceBehaviour behaviour;
    };
    const Case cases[] = {
        {"signed out", false, sdk::GamesServiceBehaviour::succeed},
        {"refused", true, sdk::GamesServiceBehaviour::refuse_reports},
        {"never answered", true, sdk::GamesServiceBehaviour::never_answer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        if (c.signed_in)
            sign_in();
        service_->set_behaviour(c.behaviour);
        engine_->load_scene_now("Mission");
        // Asks for the whole catalogue besides what the scene's requester sends, so the empty
        // store below speaks for every entry, also the one that keeps no key.
        for (const Achievement& a : achievement_catalogue())
            playServicesScript::UnlockAchievement(*engine_, id(a.name));
        run(6);
        // One request in each of the six frames: without a confirmation the asking goes on.
        EXPECT_EQ(requester(*engine_).requests, 6);
        EXPECT_THAT(store().entries(), ::testing::IsEmpty());
    }
}

TEST_F(ServicesTest, EveryConfirmedAchievementPaysItsRewardAndMarksItsKey) {
    struct Expected {
        std::string_view name;
        int cash;
        int gold;
    };
    // The rewards are written out here and not read from the catalogue, so a changed amount there
    // makes the test fail.
    const Expected table[] = {
        {"achievement_5_headshots", 300, 1},
        {"achievement_7_head_shots", 250, 1},
        {"achievement_clear_level_with_smg", 200, 1},
        {"achievement_clear_level_with_sniper", 200, 1},
        {"achievement_kill_all_enemy", 250, 1},
        {"achievement_no_energy_lost", 250, 1},
        {"achievement_20_head_shots_in_waves_mode", 250, 1},
        {"achievement_2_waves_quest", 250, 1},
        {"achievement_5_waves_cleared", 250, 1},
        {"achievement_10_enemy_wave", 200, 1},
        {"achievement_2000_score", 250, 1},
        {"achievement_all_weapon_unlock", 300, 1},
        {"achievement_first_weapon_unlock", 300, 1},
        {"achievement_50000_score", 300, 1},
    };
    sign_in();
    engine_->load_scene_now("Menu");
    // Balances already held are added to.
    store().set_int(keys::kTotalScore, 1000);
    store().set_int(keys::kTotalGold, 10);
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        // The balances grow from row to row, so each reward is measured as the difference to the
        // values just before its request.
        const std::int64_t cash = store().get_int(keys::kTotalScore);
        const std::int64_t gold = store().get_int(keys::kTotalGold);
        playServicesScript::UnlockAchievement(*engine_, id(e.name));
        run(2);
        // The achievement's name is also its key in the store.
        EXPECT_EQ(store().get_int(e.name), 2);
        EXPECT_EQ(store().get_int(keys::kTotalScore) - cash, e.cash);
        EXPECT_EQ(store().get_int(keys::kTotalGold) - gold, e.gold);
    }
    // The one entry missing from the table is the first-three-levels achievement, which keeps no
    // key and has its own test below.
    EXPECT_EQ(achievement_catalogue().size(), std::size(table) + 1);
}

TEST_F(ServicesTest, FirstThreeLevelsPaysOnEveryConfirmationAndKeepsNoKey) {
    sign_in();
    engine_->load_scene_now("Menu");
    for (int start = 1; start <= 3; ++start) {
        // With no key to mark it as paid, each round adds 500 and 2, which makes 1500 and 6 after
        // the third.
        playServicesScript::UnlockAchievement(*engine_, id(kAchievementFirst3Levels));
        // The answer arrives after a new menu has replaced this one.
        engine_->reload_scene();
        run(2);
        EXPECT_EQ(store().get_int(keys::kTotalScore), 500 * start);
        EXPECT_EQ(store().get_int(keys::kTotalGold), 2 * start);
    }
    EXPECT_FALSE(store().has(kAchievementFirst3Levels));
    // The service itself records the unlock once.
    EXPECT_TRUE(service_->state().achievements.at(id(kAchievementFirst3Levels)).unlocked());
}

TEST_F(ServicesTest, IdentifiersOutsideTheTableAreIgnored) {
    sign_in();
    engine_->load_scene_now("Menu");
    // Same identifier in lower case, to show that the lookup minds the case. The cast to unsigned
    // char is needed because std::tolower is undefined for negative values.
    std::string lower = id(keys::kAchievement5Headshots);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Among these are a leaderboard's identifier and an achievement's plain name, which is a store
    // key but not an identifier the service table knows.
    const std::string unknown[] = {"CgkIunknownAch0000", id(kLeaderboardSniperMasters), lower, "",
                                   "achievement_5_headshots"};
    for (const std::string& bad : unknown)
        playServicesScript::UnlockAchievement(*engine_, bad);
    run(3);
    // The service has recorded every one of them, so confirmations did arrive; it is the lookup on
    // the answer's side that pays nothing.
    EXPECT_EQ(service_->state().achievements.size(), std::size(unknown));  // all answered true
    EXPECT_THAT(store().entries(), ::testing::IsEmpty());
}

TEST_F(ServicesTest, AScoreAndAnIncrementAreHandedToTheService) {
    sign_in();
    engine_->load_scene_now("Menu");
    const std::string board = id(kLeaderboardSniperMasters);
    // Larger than a 32-bit integer can hold (2,147,483,647), so a narrowing on the way to the
    // service would change the score.
    playServicesScript::AddScoreToLeaderboard(*engine_, board, 5'000'000'000);
    playServicesScript::IncrementAchievement(*engine_, id(keys::kAchievement2WavesQuest), 2);
    run(2);
    EXPECT_EQ(service_->state().best_scores.at(board), 5'000'000'000);
    EXPECT_EQ(service_->state().achievements.at(id(keys::kAchievement2WavesQuest)).steps, 2);
    // Neither a score nor an increment leads to a reward or a key.
    EXPECT_THAT(store().entries(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace kw::services::testing

/*
 * Checks the sign-in made by the scene's script, the screens that depend on it, and the table that
 * maps achievement and leaderboard names to service identifiers. The script asks for sign-in once
 * per scene start and the service answers a frame later, so the tests count frames exactly. The
 * table tests need no engine and compare the rows with the achievement catalogue in both
 * directions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/core/log.hpp"
#include "services/achievement_catalogue.hpp"
#include "services_fixture.hpp"

namespace kw::services::testing {
namespace {

// Presses an on-screen button bound to `method` of the scene's playServicesScript.
void press(engine::Engine& engine, std::string_view method) {
    // The loaded scene must contain "PlayServices" with the script, and the method must be
    // registered, since nothing is checked for null.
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
    // Pressed between the request and its answer: while the player is signed out, both buttons do
    // nothing and log nothing.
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
                                           std::string(games_service_id(kLeaderboardSniperMasters)),
                                       "games service: achievements screen"));
}

TEST_F(ServicesTest, AFailedSignInIsNotRetriedUntilTheSceneStartsAgain) {
    engine::LogCapture log;
    service_->set_behaviour(sdk::GamesServiceBehaviour::fail_sign_in);
    engine_->load_scene_now("Menu");
    run(3);
    // The service would now accept a sign-in, so ten more frames without one show that the script
    // does not ask again.
    service_->set_behaviour(sdk::GamesServiceBehaviour::succeed);
    run(10);
    EXPECT_FALSE(service_->signed_in());
    EXPECT_EQ(service_->popup_gravity(), sdk::kGravityTop);
    press(*engine_, "showLeaderboard");
    press(*engine_, "showAchievement");
    EXPECT_THAT(log.lines(), ::testing::ElementsAre("games service: sign-in failed"));

    // Unlocks are still handed to the service, which turns a signed-out player down.
    playServicesScript::UnlockAchievement(*engine_, id(kAchievementFirst3Levels));
    // The request is queued even when signed out. After its refusal the store must stay empty, so
    // an unlock is not recorded before the service grants it.
    EXPECT_EQ(service_->pending_answers(), 1u);
    run(2);
    EXPECT_THAT(store().entries(), ::testing::IsEmpty());

    // A reload starts the script anew, which makes the second attempt.
    engine_->reload_scene();
    run(3);
    EXPECT_TRUE(service_->signed_in());
}

TEST(IdentifierTable, MapsEveryAchievementAndTheLeaderboardToItsOwnIdentifier) {
    // Inserting into a set fails for a value already present, which exposes duplicate names and
    // shared identifiers.
    std::set<std::string_view> names;
    std::set<std::string_view> ids;
    for (const GamesServiceId& row : identifier_table()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.id.size(), kGamesServiceIdLength);
        EXPECT_TRUE(names.insert(row.name).second) << "listed twice";
        EXPECT_TRUE(ids.insert(row.id).second) << "identifier shared";
        EXPECT_EQ(name_of_identifier(row.id), row.name);
    }
    std::set<std::string_view> expected{kLeaderboardSniperMasters};
    for (const Achievement& a : achievement_catalogue())
        expected.insert(a.name);
    // Equality catches both a catalogue achievement without a row and a row for a name that the
    // catalogue lacks.
    EXPECT_EQ(names, expected);
}

TEST(IdentifierTable, AnUnknownNameLogsOneLineAndAnUnknownIdentifierHasNoName) {
    engine::LogCapture log;
    EXPECT_EQ(games_service_id("achievement_typo"), "");
    EXPECT_THAT(log.lines(),
                ::testing::ElementsAre("games service: no identifier for \"achievement_typo\""));
    // The same identifier in capitals must not be found, so the reverse lookup is case-sensitive.
    std::string upper(games_service_id(kLeaderboardSniperMasters));
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(name_of_identifier(upper), "");
    EXPECT_EQ(name_of_identifier(""), "");
}

}  // namespace
}  // namespace kw::services::testing

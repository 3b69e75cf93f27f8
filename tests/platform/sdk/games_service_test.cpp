/*
 * Checks a simulated games service: sign-in, achievement and score reports, and the JSON file that
 * keeps them between runs. A service must be initialized, then activated, then signed in before
 * reports are accepted, and the answers come from frames run after the call. Accepted reports
 * change the state in memory and are saved to the file, which a new service reads when it is
 * constructed. The tests script refusals, damage the file or block its folder, and then look at
 * the answers, the state, the folder and the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/core/log.hpp"
#include "sdk_fixture.hpp"

namespace kw::sdk::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Records each answer with the number of frames run before it arrived.
struct Answers {
    // The frame number is read when the answer arrives, not when the callback is made, so the test
    // has to advance `frames` itself.
    std::vector<std::pair<int, bool>> got;
    int frames = 0;
    // The callback keeps a pointer to this object, which must therefore stay in place until the
    // answer has come.
    GamesServiceCallback callback() {
        return [this](bool ok) { got.emplace_back(frames, ok); };
    }
};

TEST_F(GamesServiceTest, AnswersArriveAtTheFrameEndAfterTheConfiguredDelay) {
    for (int delay : {0, 1, 3}) {
        SCOPED_TRACE(delay);
        engine::Engine engine;
        GamesService& service = engine.add_system(
            std::make_unique<GamesService>(state_file(), GamesService::Options{{}, delay}));
        service.initialize(GamesServiceConfigBuilder().build());
        service.activate();
        Answers answers;
        service.sign_in(answers.callback());
        EXPECT_TRUE(answers.got.empty());  // never inside the call
        // The counter goes up after the frame has run, so an answer from the first frame is noted
        // as 0. With a delay of 3 it comes in the fourth frame and is noted as 3; five frames
        // cover the longest delay and would show a second answer.
        for (; answers.frames < 5; ++answers.frames)
            engine.frame(1.0f / 60.0f);
        // Frame index 0 is the frame of the request.
        EXPECT_THAT(answers.got, ElementsAre(std::pair{delay, true}));
        EXPECT_TRUE(service.signed_in());
    }
}

// With a delay of 0 the inner report is due as soon as it is made. It must still not join the
// round of answers being delivered, or a callback that keeps reporting could hold up the frame for
// ever.
TEST_F(GamesServiceTest, AnAnswerQueuedByACallbackWaitsForALaterFrame) {
    GamesService& service = signed_in_service({{}, 0});
    Answers answers;
    service.report_score("board", 1,
                         [&](bool) { service.report_score("board", 2, answers.callback()); });
    frame();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_EQ(service.pending_answers(), 1u);
    frame();
    EXPECT_EQ(answers.got.size(), 1u);
}

TEST_F(GamesServiceTest, SignInNeedsActivationAndFollowsTheScriptedBehaviour) {
    // `initialize` and `activate` say which preparing calls are made. Leaving out either one gives
    // a false answer, not silence.
    struct Case {
        const char* name;
        bool initialize;
        bool activate;
        GamesServiceBehaviour behaviour;
        std::optional<bool> answer;  // nullopt: never answered
    };
    const Case cases[] = {
        {"succeeds", true, true, GamesServiceBehaviour::succeed, true},
        {"not activated", true, false, GamesServiceBehaviour::succeed, false},
        {"activated without initialize", false, true, GamesServiceBehaviour::succeed, false},
        {"scripted to fail", true, true, GamesServiceBehaviour::fail_sign_in, false},
        {"reports refused", true, true, GamesServiceBehaviour::refuse_reports, true},
        {"never answers", true, true, GamesServiceBehaviour::never_answer, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        GamesService& service = engine.add_system(
            std::make_unique<GamesService>(state_file(), GamesService::Options{c.behaviour, 1}));
        if (c.initialize)
            service.initialize(GamesServiceConfigBuilder().build());
        if (c.activate)
            service.activate();
        std::optional<bool> answer;
        service.sign_in([&](bool ok) { answer = ok; });
        // With a delay of 1 the answer is due in the second frame, so four frames tell a late
        // answer from none. The refuse_reports case still signs in, as that script concerns
        // reports alone.
        for (int i = 0; i < 4; ++i)
            engine.frame(1.0f / 60.0f);
        EXPECT_EQ(answer, c.answer);
        // A sign-in that was never answered counts as signed out.
        EXPECT_EQ(service.signed_in(), c.answer.value_or(false));
    }
}

TEST_F(GamesServiceTest, ReportsFailWhenSignedOutRefusedOrOutOfRange) {
    GamesService& service = add_service();
    service.initialize(GamesServiceConfigBuilder().build());
    service.activate();
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };

    // Signed out: handed to the service, answered false.
    service.report_progress("CgkIkestrelwatch01", 100.0, record);
    service.report_score("board", 10, record);
    service.increment_achievement("inc", 1, record);
    // An empty callback is allowed: the request takes effect and nobody is told. It comes after
    // the three reports, which were made while signed out.
    service.sign_in(nullptr);
    frame();
    frame();
    EXPECT_THAT(answers, ElementsAre(false, false, false));
    ASSERT_TRUE(service.signed_in());

    answers.clear();
    // Every ordered comparison with NaN is false, so a check written as "below 0 or above 100"
    // would let it through. It needs a case of its own.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double progress : {-1.0, 100.5, nan})
        service.report_progress("a", progress, record);
    // An increment of zero steps is refused as well, which makes four false answers with the three
    // progress values.
    service.increment_achievement("inc", 0, record);
    frame();
    frame();
    EXPECT_THAT(answers, ElementsAre(false, false, false, false));

    answers.clear();
    service.set_behaviour(GamesServiceBehaviour::refuse_reports);
    service.report_progress("a", 100.0, record);
    service.report_score("board", 10, record);
    // Switched before any frame has run, yet the two earlier reports are still answered false. The
    // behaviour is thus taken when a report is made, not when its answer is delivered.
    service.set_behaviour(GamesServiceBehaviour::never_answer);
    service.report_progress("a", 100.0, record);
    frame();
    frame();
    EXPECT_THAT(answers, ElementsAre(false, false));
    // A report that gets no answer does not stay in the queue either.
    EXPECT_EQ(service.pending_answers(), 0u);
    EXPECT_TRUE(service.state().achievements.empty());
    EXPECT_TRUE(service.state().best_scores.empty());
    // Neither the sign-in nor a refused report writes the file; it first appears with an accepted
    // record.
    EXPECT_FALSE(std::filesystem::exists(state_file()));
}

// Progress and scores keep their maximum, while increments add up: 50 then 20 stays 50, 700 then
// 300 stays 700, and 3 then 2 steps make 5. The repeated 100 must not unlock the achievement a
// second time.
TEST_F(GamesServiceTest, KeepsTheHighestProgressAndBestScoreAcrossAReopen) {
    {
        engine::LogCapture log;
        GamesService& service = signed_in_service();
        service.set_popup_gravity(kGravityBottom);
        service.report_progress("half", 50.0, nullptr);
        service.report_progress("half", 20.0, nullptr);  // never goes down
        service.report_progress("done", 100.0, nullptr);
        service.report_progress("done", 100.0, nullptr);
        service.increment_achievement("steps", 3, nullptr);
        service.increment_achievement("steps", 2, nullptr);
        service.report_score("board", 700, nullptr);
        service.report_score("board", 300, nullptr);
        frame();
        frame();
        // The pop-up shows once, where the game placed it.
        EXPECT_EQ(log.count("games service: achievement unlocked done (pop-up at 80)"), 1);
    }
    // A second engine with its own service knows nothing but the file, so whatever it shows was
    // saved by the frames above.
    engine::Engine reopened;
    GamesService& service = reopened.add_system(std::make_unique<GamesService>(state_file()));
    const GamesServiceState& state = service.state();
    EXPECT_EQ(state.achievements.at("half"), (AchievementRecord{50.0, 0}));
    EXPECT_TRUE(state.achievements.at("done").unlocked());
    EXPECT_FALSE(state.achievements.at("half").unlocked());
    EXPECT_EQ(state.achievements.at("steps").steps, 5);
    EXPECT_EQ(state.best_scores.at("board"), 700);
    // No temporary sibling may be left beside the finished file.
    EXPECT_FALSE(std::filesystem::exists(state_file().string() + ".tmp"));
    // Sign-in belongs to the run, not to the file.
    EXPECT_FALSE(service.signed_in());
}

// Switching pop-ups off silences the log line but not the record: the achievement is still
// unlocked in the state. The capture starts before sign-in, so no line from the whole run may
// mention an unlock.
TEST_F(GamesServiceTest, PopupsCanBeSwitchedOffByTheConfiguration) {
    engine::LogCapture log;
    GamesService& service = add_service({{}, 0});
    service.initialize(GamesServiceConfigBuilder().unlock_popups(false).build());
    service.activate();
    service.sign_in(nullptr);
    frame();
    service.report_progress("done", 100.0, nullptr);
    frame();
    EXPECT_TRUE(service.state().achievements.at("done").unlocked());
    EXPECT_THAT(log.lines(), ::testing::Each(::testing::Not(HasSubstr("unlocked"))));
}

TEST_F(GamesServiceTest, AnInvalidStateFileIsSetAsideAndAFreshStateUsed) {
    // Besides broken syntax and an empty file, these are well-formed JSON of the wrong shape: a
    // list at the top, progress above 100, negative steps, a score that is text, and a list where
    // an object belongs. One bad value condemns the whole file.
    const std::string cases[] = {
        "{not json",
        "[1, 2]",
        R"({"achievements": {"a": {"progress": 250}}})",
        R"({"achievements": {"a": {"steps": -1}}})",
        R"({"leaderboards": {"board": "high"}})",
        R"({"achievements": []})",
        "",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        // The folder is emptied for each case, as the copy set aside by the previous one would
        // spoil the count of one below.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        write_file(state_file(), bytes);
        // The capture must exist before the service, because the file is read and the complaint
        // logged during construction.
        engine::LogCapture log;
        engine::Engine engine;
        GamesService& service = engine.add_system(std::make_unique<GamesService>(state_file()));
        EXPECT_TRUE(service.state().achievements.empty());
        EXPECT_FALSE(std::filesystem::exists(state_file()));

        // A single entry, under the new name, shows that the file was moved and not copied.
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_THAT(aside[0].filename().string(), HasSubstr("games_service.json.corrupt-"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("moved to " + aside[0].string()));

        // The fresh state is saved over the old name; the bad file stays untouched.
        service.initialize(GamesServiceConfigBuilder().build());
        service.activate();
        service.sign_in(nullptr);
        engine.frame(0.1f);
        engine.frame(0.1f);
        service.report_score("board", 5, nullptr);
        engine.frame(0.1f);
        engine.frame(0.1f);
        EXPECT_EQ(load_state_file(state_file()).best_scores.at("board"), 5);
    }
}

// Loading alone does the setting aside, without a service. Three rounds in quick succession must
// give three different names; a repeated name would replace an earlier copy and leave fewer than 3
// entries.
TEST_F(GamesServiceTest, SettingAsideNeverOverwritesAnEarlierCopy) {
    for (int i = 0; i < 3; ++i) {
        write_file(state_file(), "garbage");
        engine::LogCapture log;
        EXPECT_TRUE(load_state_file(state_file()).achievements.empty());
    }
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        (void)entry;
        ++copies;
    }
    EXPECT_EQ(copies, 3);
}

TEST_F(GamesServiceTest, AFailedSaveIsLoggedAndTheRecordKeptInMemory) {
    // A plain file where the state's folder should be.
    write_file(dir_ / "file", "x");
    // A plain file cannot have children, so no folder or file can be made at this path.
    const std::filesystem::path unreachable = dir_ / "file" / "games_service.json";
    engine::LogCapture log;
    engine::Engine engine;
    GamesService& service = engine.add_system(std::make_unique<GamesService>(unreachable));
    service.initialize(GamesServiceConfigBuilder().build());
    service.activate();
    service.sign_in(nullptr);
    engine.frame(0.1f);
    engine.frame(0.1f);
    std::optional<bool> answer;
    service.report_score("board", 9, [&](bool ok) { answer = ok; });
    engine.frame(0.1f);
    engine.frame(0.1f);
    // The answer tells whether the report was accepted, not whether it reached the disk.
    EXPECT_EQ(answer, true);
    EXPECT_EQ(service.state().best_scores.at("board"), 9);
    // Exactly two lines: finding no state file at start is not worth a message, and the one
    // accepted report gives one complaint.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "games service: signed in");
    EXPECT_THAT(log.lines()[1], HasSubstr("games service: Cannot save " + unreachable.string()));
}

TEST_F(GamesServiceTest, ScreensOpenOnlyForASignedInPlayer) {
    engine::LogCapture log;
    GamesService& service = add_service();
    service.show_achievements();
    service.show_leaderboard("CgkIkestrelwatchLB");
    // The log line is the sign that a screen opened, so its absence shows that the early request
    // did nothing.
    EXPECT_FALSE(log.contains("games service: achievements screen"));
    service.initialize(GamesServiceConfigBuilder().build());
    service.activate();
    service.sign_in(nullptr);
    frame();
    frame();
    service.show_achievements();
    service.show_leaderboard("CgkIkestrelwatchLB");
    EXPECT_TRUE(log.contains("games service: achievements screen"));
    EXPECT_TRUE(log.contains("games service: leaderboard screen CgkIkestrelwatchLB"));
}

TEST_F(GamesServiceTest, GamesServiceLookupNeedsTheSystem) {
    // Asking for the service before it was added is a programming error and throws instead of
    // returning null; afterwards the lookup yields the very object the engine holds.
    EXPECT_THROW(games_service(engine_), std::logic_error);
    GamesService& service = add_service();
    EXPECT_EQ(&games_service(engine_), &service);
}

}  // namespace
}  // namespace kw::sdk::testing

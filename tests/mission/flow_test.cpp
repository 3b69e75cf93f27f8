/*
 * Plays missions by pressing the scene's buttons and raising the shared flags by hand, in place of
 * the weapons and soldiers that would raise them, then checks panels, time scale and stored
 * progress. A test first calls play(), which starts a level and closes its briefing; then it sets
 * flags and runs frames so that the mission can react. Tests with a table build a new engine and
 * reset the flags for each case, because both carry state from one case to the next. The
 * achievement tests also need a signed-in games service, and a new engine needs a new sign-in.
 */
#include <set>
#include <string>

#include "mission_scene.hpp"
#include "state/keys.hpp"

namespace kw::mission::testing {
namespace {

using state::flags;

// A mission under way: level 3 started and its briefing closed.
class MissionFlow : public MissionScene {
protected:
    // Levels from 22 on open with a different briefing panel, so the button to press depends on
    // the level. Play counts as started once the controls show and time runs at normal speed.
    void play(int level = 3) {
        start_level(level);
        press(level >= 22 ? "Canvas/WaveBrief/Close" : "Canvas/IntsPanel/Close");
        ASSERT_TRUE(shown("Canvas/Controls"));
        ASSERT_EQ(game->time().time_scale, 1.0f);
    }
    // Cash is kept under the total score key, and a missing entry reads as 0.
    std::int64_t cash() { return store().get_int(state::keys::kTotalScore, 0); }
    std::int64_t gold() { return store().get_int(state::keys::kTotalGold, 0); }
};

TEST_F(MissionFlow, ClosingTheBriefingStartsPlay) {
    start_level(22);
    // Time is stopped by hand, so the scale of 1 at the end can only come from closing the
    // briefing.
    game->set_time_scale(0.0f);
    press("Canvas/WaveBrief/Close");
    EXPECT_FALSE(shown("Canvas/WaveBrief"));
    EXPECT_FALSE(shown("Canvas/IntsPanel"));
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_EQ(game->time().time_scale, 1.0f);
}

TEST_F(MissionFlow, HeadHitsBetweenTwoUpdatesPayOnceAndThePopupClosesAfterTheFirstHit) {
    play();
    flags.HeadShot = true;
    // Two heads are counted but the flag is raised once. Payment follows the flag and not the
    // count, so the update pays a single 100 cash and 1 gold.
    flags.NumberOFHeadShot += 2;
    game->frame(kStep);
    EXPECT_EQ(cash(), 100);
    EXPECT_EQ(gold(), 1);
    EXPECT_TRUE(shown("Canvas/Headshot"));
    EXPECT_FALSE(flags.HeadShot);

    run(1.0);
    flags.HeadShot = true;  // a second head hit while the popup shows
    game->frame(kStep);
    EXPECT_EQ(cash(), 200);
    EXPECT_EQ(gold(), 2);
    // Now about 2.2 s after the first hit, just short of its close. The 0.2 s that follow pass 2.3
    // s, while the second hit's own close would come only at about 3.3 s.
    run(1.2);
    EXPECT_TRUE(shown("Canvas/Headshot"));
    run(0.2);
    EXPECT_FALSE(shown("Canvas/Headshot")) << "the first close comes 2.3 s after the first hit";
}

// Raises a head hit in its update at a game time, as a weapon does after the controller's
// update of that frame.
class LateHeadHit : public engine::Component {
public:
    // Game time at which to raise the hit; 0 means that nothing is waiting.
    double at = 0.0;

protected:
    void update() override {
        // The small margin keeps a rounding error in the summed frame times from delaying the hit
        // by a frame.
        if (at > 0.0 && engine().time().time + 1e-9 >= at) {
            flags.HeadShot = true;
            // Disarmed after one use, otherwise the flag would be raised again in each later
            // frame.
            at = 0.0;
        }
    }
};

TEST_F(MissionFlow, AHeadHitWaitingForTheNextUpdateKeepsThePopupOpen) {
    play();
    auto& shooter = game->create_object("Shooter").add_component<LateHeadHit>();
    flags.HeadShot = true;
    game->frame(kStep);
    shooter.at = game->time().time + 2.3;  // the frame in which the close falls due
    // In the last of these frames the close falls due while the new hit has been raised but not
    // yet handled, which is the overlap this test is about.
    run(2.3);
    EXPECT_TRUE(shown("Canvas/Headshot")) << "the close left the popup to the waiting hit";
    game->frame(kStep);
    EXPECT_TRUE(shown("Canvas/Headshot"));
    EXPECT_FALSE(flags.HeadShot) << "the next update took the new hit";
    EXPECT_EQ(cash(), 200);
    // The second hit has scheduled a close of its own, so the popup goes 2.3 s after that hit was
    // taken.
    run(2.3);
    EXPECT_FALSE(shown("Canvas/Headshot"));
}

TEST_F(MissionFlow, ABodyHitPaysOnlyWhenAKillFollowsBeforeAHeadHit) {
    play();
    flags.BodyShot = true;
    // A body hit alone neither pays nor expires: a full second of updates leaves the flag raised
    // for a later kill.
    run(1.0);
    EXPECT_EQ(cash(), 0);
    EXPECT_TRUE(flags.BodyShot) << "the body hit stays pending";
    EXPECT_FALSE(shown("Canvas/BodyShot"));

    flags.killed = true;
    game->frame(kStep);
    EXPECT_EQ(cash(), 50);
    EXPECT_EQ(gold(), 0);
    EXPECT_TRUE(shown("Canvas/BodyShot"));
    EXPECT_FALSE(flags.BodyShot);
    EXPECT_FALSE(flags.killed);
    run(1.0);
    EXPECT_FALSE(shown("Canvas/BodyShot"));

    // A head hit handled first clears the pending body hit; the kill then pays nothing more.
    flags.BodyShot = true;
    flags.HeadShot = true;
    game->frame(kStep);
    flags.killed = true;
    run(0.5);
    // The 50 from the earlier body-shot kill plus 100 for the head hit. The kill finds no pending
    // body hit, so it adds nothing and its flag stays raised.
    EXPECT_EQ(cash(), 150);
    EXPECT_TRUE(flags.killed);
    EXPECT_FALSE(shown("Canvas/BodyShot"));
}

TEST_F(MissionFlow, OneUpdateTakesTheHeadHitBeforeTheBodyShotKillAlsoWhileTimeIsStopped) {
    struct Case {
        const char* name;
        bool paused;
        bool head;
        bool body;
        bool kill;
        std::int64_t cash;
        std::int64_t gold;
        bool head_popup;
        bool body_popup;
        bool kill_left;
    };
    // In the second case the head hit is taken first and clears the body hit, so the update pays
    // 100 rather than 150 and the kill is left over.
    const Case cases[] = {
        {"head hit", false, true, false, false, 100, 1, true, false, false},
        {"head, body and kill together", false, true, true, true, 100, 1, true, false, true},
        {"body-shot kill", false, false, true, true, 50, 0, false, true, false},
        {"head hit while paused", true, true, false, false, 100, 1, true, false, false},
        {"body-shot kill while paused", true, false, true, true, 50, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so the expected cash and gold are those of one update and
        // not a running total.
        make_engine(1);
        state::reset_flags();
        play();
        // Pausing stops game time, yet the one frame below must still pay and open the popup.
        if (c.paused)
            press("Canvas/Controls/PauseButton");
        flags.HeadShot = c.head;
        flags.BodyShot = c.body;
        flags.killed = c.kill;
        game->frame(kStep);
        EXPECT_EQ(cash(), c.cash);
        EXPECT_EQ(gold(), c.gold);
        EXPECT_EQ(shown("Canvas/Headshot"), c.head_popup);
        EXPECT_EQ(shown("Canvas/BodyShot"), c.body_popup);
        EXPECT_FALSE(flags.HeadShot);
        EXPECT_FALSE(flags.BodyShot);
        EXPECT_EQ(flags.killed, c.kill_left);
    }
}

TEST_F(MissionFlow, TheBodyShotPopupStaysForTheWholeSecond) {
    play();
    flags.BodyShot = true;
    flags.killed = true;
    game->frame(kStep);
    // Together with the first frame this is just under one second after the popup opened; the next
    // 0.1 s takes it past that.
    run(0.95);
    EXPECT_TRUE(shown("Canvas/BodyShot"));
    run(0.1);
    EXPECT_FALSE(shown("Canvas/BodyShot"));
}

TEST_F(MissionFlow, TheHeadshotCountOutlivesRestartsAndSceneLoads) {
    play();
    flags.NumberOFHeadShot = 3;
    press("Canvas/Controls/PauseButton");
    press("Canvas/PausePanel/Restart");
    // The scene is reloaded during a following frame, not inside the button press, so a few frames
    // must pass before the check.
    run(0.1);
    EXPECT_EQ(flags.NumberOFHeadShot, 3);
    // The reloaded mission opens with its briefing again, which has to be closed before the pause
    // button can be used.
    press("Canvas/IntsPanel/Close");
    press("Canvas/Controls/PauseButton");
    press("Canvas/PausePanel/Home");
    run(0.1);
    ASSERT_EQ(game->scene_name(), "UIScene");
    start_level(4);
    EXPECT_EQ(flags.NumberOFHeadShot, 3);
}

TEST_F(MissionFlow, WhenBothEndsAreScheduledOnlyTheFirstPanelShows) {
    struct Case {
        const char* name;
        bool death_first;
        double gap;  // seconds between the two flags
        bool completed;
    };
    // Failure is due 2 s after its flag and completion 3 s after its own. In the first case that
    // gives 2.0 s against 3.5 s, so the failure shows. In the third, completion at 3.0 s beats
    // failure at 3.5 s. In the last both fall due at 3.0 s, and completion wins.
    const Case cases[] = {
        {"death, kill 0.5 s later", true, 0.5, false},
        {"death and kill together", true, 0.0, false},
        {"kill, death 1.5 s later", false, 1.5, true},
        {"kill, death 1 s later: both due in one frame", false, 1.0, true},
    };
    for (const Case& c : cases) {
        make_engine(1);
        state::reset_flags();
        play();
        (c.death_first ? flags.PD : flags.LC) = true;
        run(c.gap);
        (c.death_first ? flags.LC : flags.PD) = true;
        // Long enough for both delays to run out, so a second panel would have had time to appear.
        run(6.0);
        // The two values must differ, which means that exactly one of the panels is showing.
        EXPECT_NE(shown("Canvas/FailPanel"), shown("Canvas/CompletePanel")) << c.name;
        EXPECT_EQ(shown("Canvas/CompletePanel"), c.completed) << c.name;
        EXPECT_EQ(flags.lvlcom, c.completed) << c.name;
        // Level 3 is being played, so completion stores 3, and a failed mission leaves the store
        // without progress.
        EXPECT_EQ(store().get_int(state::keys::kLevels, 0), c.completed ? 3 : 0) << c.name;
        EXPECT_FALSE(shown("Canvas/Controls")) << c.name;
        EXPECT_FALSE(shown("Canvas/Controls2")) << c.name;
        EXPECT_EQ(game->time().time_scale, 0.0f) << c.name;
    }
}

TEST_F(MissionFlow, PausingDuringTheDelayHoldsTheEndPanelUntilResumed) {
    struct Case {
        bool death;
        double delay;
        const char* panel;
    };
    const Case cases[] = {{true, 2.0, "Canvas/FailPanel"}, {false, 3.0, "Canvas/CompletePanel"}};
    for (const Case& c : cases) {
        make_engine(1);
        state::reset_flags();
        play();
        (c.death ? flags.PD : flags.LC) = true;
        // One frame for the mission to notice the flag and start the delay before the pause.
        game->frame(kStep);
        run(1.0);
        press("Canvas/Controls/PauseButton");
        EXPECT_EQ(game->time().time_scale, 0.0f);
        EXPECT_TRUE(shown("Canvas/PausePanel"));
        EXPECT_FALSE(shown("Canvas/Controls2"));
        // Longer than either delay, so a panel timed without regard to the pause would appear
        // here.
        run(5.0);
        EXPECT_FALSE(shown(c.panel)) << c.panel;
        press("Canvas/PausePanel/Resume");
        EXPECT_TRUE(shown("Canvas/Controls"));
        EXPECT_TRUE(shown("Canvas/Controls2"));
        EXPECT_FALSE(shown("Canvas/PausePanel"));
        // Only the time before the pause counts. For the failure panel, 1.0 s plus 0.9 s makes 1.9
        // s of the 2.0 s delay, and the 0.2 s below carries it to 2.1 s.
        run(c.delay - 1.0 - 0.1);
        EXPECT_FALSE(shown(c.panel)) << c.panel;
        run(0.2);
        EXPECT_TRUE(shown(c.panel)) << c.panel;
    }
}

TEST_F(MissionFlow, CompletionOnlyEverRaisesTheStoredLevels) {
    struct Case {
        int stored;
        int level;
        int after;
    };
    // The stored value becomes the higher of the two: replaying level 5 with 7 stored keeps 7,
    // while completing level 8 raises it to 8.
    const Case cases[] = {{7, 5, 7}, {7, 8, 8}, {0, 1, 1}, {8, 8, 8}};
    for (const Case& c : cases) {
        make_engine(1);
        state::reset_flags();
        store().set_int(state::keys::kLevels, c.stored);
        play(c.level);
        flags.LC = true;
        // Just past the 3 s delay of the completion panel.
        run(3.1);
        ASSERT_TRUE(shown("Canvas/CompletePanel"));
        EXPECT_EQ(store().get_int(state::keys::kLevels, 0), c.after)
            << "stored " << c.stored << ", level " << c.level;
    }
}

TEST_F(MissionFlow, RestartStoresTheKillTargetBeforeTheReloadedSetUpReadsIt) {
    struct Case {
        int level;
        const char* briefing;
        int deathcount;
    };
    const Case cases[] = {
        {1, "Kill  4  Enemy", 4}, {14, "Kill  7  Enemy", 7}, {22, "briefing", 100000}};
    for (const Case& c : cases) {
        make_engine(1);
        state::reset_flags();
        play(c.level);
        // If the restart kept this leftover count, the reloaded mission would begin below its
        // target; the checks below expect the full number again.
        flags.deathcount = -2;  // more kills than required
        press("Canvas/Controls/PauseButton");
        press("Canvas/PausePanel/Restart");
        // Checked before any frame runs: the button itself ends the pause and does not leave that
        // to the reloaded scene.
        EXPECT_EQ(game->time().time_scale, 1.0f);
        game->frame(kStep);  // the reload, at the end of this frame
        game->frame(kStep);  // the set-up of the reloaded scene
        // For the numbered targets the briefing text and the counter must agree, so both are
        // checked. Level 22 shows a text without a number although its counter is set.
        EXPECT_EQ(text("Canvas/IntsPanel/Solnum"), c.briefing) << "level " << c.level;
        EXPECT_EQ(flags.deathcount, c.deathcount) << "level " << c.level;
        EXPECT_FALSE(shown("Canvas/PausePanel"));
    }
}

TEST_F(MissionFlow, LeavingACompletedMissionOpensTheMenu) {
    struct Case {
        const char* button;
        bool lvlcom_after;
    };
    // Only Home clears lvlcom; it is still raised after Next, which also leads to the menu, and
    // after Restart, which loads the mission again.
    const Case cases[] = {{"Canvas/CompletePanel/Next", true},
                          {"Canvas/CompletePanel/Home", false},
                          {"Canvas/CompletePanel/Restart", true}};
    for (const Case& c : cases) {
        make_engine(1);
        state::reset_flags();
        play();
        flags.LC = true;
        run(3.1);
        press(c.button);
        EXPECT_EQ(game->time().time_scale, 1.0f) << c.button;
        run(0.1);
        EXPECT_EQ(flags.lvlcom, c.lvlcom_after) << c.button;
        // Converted to a string so that the text is compared and not the address of the literal.
        const bool to_menu = std::string(c.button) != "Canvas/CompletePanel/Restart";
        EXPECT_EQ(game->scene_name(), to_menu ? "UIScene" : "MissionFixture") << c.button;
    }
}

class MissionAchievements : public MissionFlow {
protected:
    // Signs in to the service of the engine that already exists. A test that calls make_engine()
    // gets a new service and must sign in again.
    void SetUp() override { sign_in(); }
    void sign_in() {
        games->initialize(sdk::GamesServiceConfigBuilder().build());
        games->activate();
        games->sign_in({});
    }
    // Reads the store and not the service, so a key appears only once the game has recorded its
    // confirmation.
    std::set<std::string> confirmed() {
        std::set<std::string> out;
        for (std::string_view key : state::keys::kAchievementKeys) {
            if (store().get_int(key, 0) == state::keys::kAchievementConfirmed)
                out.insert(std::string(key));
        }
        return out;
    }
};

TEST_F(MissionAchievements, EachHeldConditionIsRequestedUntilConfirmedAndPaidOnce) {
    struct Case {
        int headshots;
        bool lvlcom;
        int smg;
        int sniper;
        float health;
        std::set<std::string> keys;
        int cash;
    };
    // Headshot counts must match exactly: 5 and 7 pay, 6 does not. The remaining cases need
    // lvlcom, and there the stored weapon values decide between the two weapon achievements.
    // Health of 99.9 is already too low for the one about energy, so the last case pays 450 where
    // the one before pays 700.
    const Case cases[] = {
        {5, false, 2, 2, 100.0f, {"achievement_5_headshots"}, 300},
        {7, false, 2, 2, 100.0f, {"achievement_7_head_shots"}, 250},
        {6, false, 2, 2, 100.0f, {}, 0},
        {0,
         true,
         2,
         3,
         100.0f,
         {"achievement_clear_level_with_smg", "achievement_kill_all_enemy",
          "achievement_no_energy_lost"},
         700},
        {0,
         true,
         3,
         2,
         99.9f,
         {"achievement_clear_level_with_sniper", "achievement_kill_all_enemy"},
         450},
    };
    for (const Case& c : cases) {
        make_engine(1);
        sign_in();
        state::reset_flags();
        store().set_int(state::keys::kSMG, c.smg);
        store().set_int(state::keys::kSniper, c.sniper);
        play();
        flags.NumberOFHeadShot = c.headshots;
        flags.lvlcom = c.lvlcom;
        flags.heelth = c.health;
        // Many updates see the same condition during this half second, so a reward paid more than
        // once would show in the cash.
        run(0.5);
        EXPECT_EQ(confirmed(), c.keys) << "headshots " << c.headshots << ", lvlcom " << c.lvlcom;
        EXPECT_EQ(cash(), c.cash) << "headshots " << c.headshots << ", lvlcom " << c.lvlcom;
        // Each confirmed achievement brings 1 gold, whatever its cash reward.
        EXPECT_EQ(gold(), static_cast<std::int64_t>(c.keys.size()));
    }
}

TEST_F(MissionAchievements, CompletionAchievementsArePaidWhileTheCompletionPanelHasStoppedTime) {
    play();
    // Below 100, which rules out the energy achievement and leaves one reward of 250.
    flags.heelth = 50.0f;
    flags.LC = true;
    run(3.1);
    ASSERT_TRUE(shown("Canvas/CompletePanel"));
    ASSERT_EQ(game->time().time_scale, 0.0f);
    // Game time stands still here, so confirmation and payment must not depend on it moving.
    run(0.1);
    EXPECT_EQ(confirmed(), std::set<std::string>{"achievement_kill_all_enemy"});
    EXPECT_EQ(cash(), 250);
    EXPECT_EQ(gold(), 1);
}

TEST_F(MissionAchievements, ARequestRefusedBeforeALateSignInIsAskedAgainAndPaidOnce) {
    make_engine(1);  // a fresh service: nobody signed in
    play();
    flags.NumberOFHeadShot = 5;
    // The condition holds and is asked for, but without a sign-in nothing is confirmed or paid.
    // The count stays at 5, so the request can be made again later.
    run(0.5);
    EXPECT_TRUE(confirmed().empty());
    EXPECT_EQ(cash(), 0);
    sign_in();
    run(0.5);
    EXPECT_EQ(confirmed(), std::set<std::string>{"achievement_5_headshots"});
    EXPECT_EQ(cash(), 300);
    EXPECT_EQ(gold(), 1);
}

TEST_F(MissionAchievements, AHeadshotCountThatSkipsFiveNeverAsksForTheFiveHeadshots) {
    play();
    flags.NumberOFHeadShot = 4;
    run(0.2);
    // The mission sees 4 and then 6 but never 5, and a count beyond the number does not make up
    // for it.
    flags.NumberOFHeadShot = 6;
    run(0.5);
    EXPECT_TRUE(confirmed().empty());
    // Checked at the service as well, to show that no request arrived, not merely that none was
    // confirmed.
    EXPECT_TRUE(games->state().achievements.empty());
}

TEST_F(MissionAchievements, ConfirmedAchievementsAreNotAskedForAgain) {
    // Marked as confirmed before play starts, while the values set below would otherwise satisfy
    // several conditions at once.
    for (std::string_view key : state::keys::kAchievementKeys)
        store().set_int(key, state::keys::kAchievementConfirmed);
    store().set_int(state::keys::kSMG, 2);
    store().set_int(state::keys::kSniper, 2);
    play();
    flags.NumberOFHeadShot = 5;
    flags.lvlcom = true;
    flags.heelth = 100.0f;
    run(0.5);
    EXPECT_TRUE(games->state().achievements.empty());
    EXPECT_EQ(cash(), 0);
}

}  // namespace
}  // namespace kw::mission::testing

/*
 * Pins down the order in which one engine frame runs its parts: fixed steps and the routines
 * waiting on them, then updates, then routines waiting on frames or seconds, then late updates.
 * Probe components write each callback into a shared journal under their label, and the tests
 * compare that journal with the expected sequence. The last two tests check the clock instead,
 * counting fixed steps and reading the engine's time values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        // The journal is not part of the fixture, so it is emptied here to keep an earlier test's
        // entries out of the comparison.
        journal().clear();
    }
    Engine engine;
};

TEST_F(FrameOrder, FixedStepRoutinesResumeBeforeUpdateAndFrameWaitsAfterIt) {
    GameObject& o = engine.create_object("o");
    Probe& fixed = o.add_component<Probe>();
    fixed.label = "fixed";
    Probe& frame = o.add_component<Probe>();
    frame.label = "frame";
    engine.frame(kFrame);  // Start runs; routines begin in the next frame's terms
    fixed.start_routine(fixed.wait_fixed());
    frame.start_routine(frame.wait_frames(1));
    // Awake, Start and the routines' first steps are already in the journal; clearing it leaves
    // just the frame under test.
    journal().clear();

    // A frame of 0.02 s holds exactly one fixed step, so the fixed wait is resumed once.
    engine.frame(0.02f);
    EXPECT_THAT(journal(), ElementsAre("fixed.fixed-resume", "fixed.update", "frame.update",
                                       "frame.routine.frame", "frame.routine.end", "fixed.late",
                                       "frame.late"));
}

TEST_F(FrameOrder, SecondsWaitResumesAfterUpdateOfTheFrameThatReachesIt) {
    Probe& p = engine.create_object("o").add_component<Probe>();
    engine.frame(kFrame);
    p.start_routine(p.wait_for_seconds(0.05));
    journal().clear();
    // Three frames of 1/60 s add up to the 0.05 s waited for, so the routine resumes in the third,
    // between update and late update.
    for (int i = 0; i < 3; ++i)
        engine.frame(kFrame);
    EXPECT_THAT(entries_with("probe."),
                ElementsAre("probe.update", "probe.late", "probe.update", "probe.late",
                            "probe.update", "probe.waited 0.050000", "probe.late"));
}

TEST_F(FrameOrder, StartedRoutineRunsItsFirstStepBeforeStartReturns) {
    Probe& p = engine.create_object("o").add_component<Probe>();
    journal().clear();
    const RoutineHandle h = p.start_routine(p.wait_frames(2));
    // No frame has run yet: the first step was executed inside start_routine itself.
    EXPECT_THAT(journal(), ElementsAre("probe.routine.begin"));
    EXPECT_TRUE(p.is_running(h));
}

TEST_F(FrameOrder, StartRunsOnceBeforeTheFirstUpdateAndNewComponentsWaitAFrame) {
    GameObject& o = engine.create_object("o");
    Probe& a = o.add_component<Probe>();
    a.label = "a";
    a.on_update = [&](Probe& self) {
        // The counter lets just the first update add a component, or a new one would appear in
        // each frame.
        if (self.count++ == 0) {
            Probe& b = self.game_object().add_component<Probe>();
            b.label = "b";
        }
    };
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_THAT(journal(),
                // Labels are set after add_component returns, so Awake/OnEnable read the default.
                ElementsAre("probe.awake", "probe.enable", "a.start", "a.update", "probe.awake",
                            "probe.enable", "a.late", "b.start", "a.update", "b.update", "a.late",
                            "b.late"));
}

TEST_F(FrameOrder, FixedStepsFollowGameTimeInWholeStepsOfTwoHundredthsOfASecond) {
    Probe& p = engine.create_object("o").add_component<Probe>();
    int fixed = 0;
    p.on_fixed = [&](Probe&) { ++fixed; };
    for (int i = 0; i < 60; ++i)
        engine.frame(kFrame);
    // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s. At time scale 0 none
    // are added, and at 0.5 the next sixty frames cover half a second, adding 25 for a total of
    // 75.
    EXPECT_EQ(fixed, 50);
    engine.set_time_scale(0.0f);
    for (int i = 0; i < 60; ++i)
        engine.frame(kFrame);
    EXPECT_EQ(fixed, 50);
    engine.set_time_scale(0.5f);
    for (int i = 0; i < 60; ++i)
        engine.frame(kFrame);
    EXPECT_EQ(fixed, 75);
}

TEST_F(FrameOrder, TimeScalesGameTimeAndTheFrameDeltaIsCapped) {
    engine.set_max_delta_time(0.1f);
    engine.frame(1.0f);
    // The 1 s frame is cut to 0.1 before scaling, so the unscaled delta shows the cap too.
    EXPECT_FLOAT_EQ(engine.time().delta_time, 0.1f);
    EXPECT_FLOAT_EQ(engine.time().unscaled_delta_time, 0.1f);
    engine.set_time_scale(0.2f);
    engine.frame(0.05f);
    EXPECT_FLOAT_EQ(engine.time().delta_time, 0.01f);
    // The first frame gave 0.1 and the second 0.05 * 0.2 = 0.01, together 0.11. The smoothed delta
    // has to lie between those two frame deltas.
    EXPECT_NEAR(engine.time().time, 0.11, 1e-6);
    EXPECT_EQ(engine.time().frame_count, 2u);
    EXPECT_GT(engine.time().smooth_delta_time, 0.01f);
    EXPECT_LT(engine.time().smooth_delta_time, 0.1f);
}

}  // namespace
}  // namespace kw::engine::testing

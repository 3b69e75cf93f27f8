/*
 * Checks that waits and scheduled calls follow scaled time while updates keep coming once a frame.
 * A Probe writes what happens to it into the shared journal, and the tests step the engine by
 * kFrame and count frames until a line appears. The expected counts rest on 60 frames to the
 * second.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;

class TimeScale : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        journal().clear();
        probe = &engine.create_object("o").add_component<Probe>();
        probe->label = "p";
        // Gets the probe's start out of the way, so that later frames add only update, late and
        // whatever a test schedules.
        engine.frame(kFrame);
    }
    // Frames until the journal shows `line`, or -1 within `limit` frames.
    int frames_until(const std::string& line, int limit) {
        for (int i = 1; i <= limit; ++i) {
            engine.frame(kFrame);
            if (std::find(journal().begin(), journal().end(), line) != journal().end())
                return i;
        }
        return -1;
    }
    Engine engine;
    Probe* probe = nullptr;
};

TEST_F(TimeScale, AtZeroWaitsAndScheduledCallsStandStillWhileUpdateRuns) {
    probe->start_routine(probe->wait_for_seconds(0.5));
    probe->invoke("Poke", 0.5);
    engine.set_time_scale(0.0f);
    journal().clear();
    // 120 frames are two seconds, four times the wait, yet no scaled time passes.
    EXPECT_EQ(frames_until("p.waited 0.500000", 120), -1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.update"), 120);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "p.Poke"), 0);
    EXPECT_TRUE(probe->is_invoking("Poke"));
    engine.set_time_scale(1.0f);
    // The full 0.5 s is still to go, which is 30 frames.
    EXPECT_EQ(frames_until("p.Poke", 60), 30);
}

TEST_F(TimeScale, AtOneFifthWaitsStretchFiveFold) {
    engine.set_time_scale(0.2f);
    probe->start_routine(probe->wait_for_seconds(0.1));
    // 0.1 s at a scale of 0.2 takes 0.5 s of frames, so 30 instead of 6.
    EXPECT_EQ(frames_until("p.waited 0.100000", 100), 30);
    probe->invoke("Poke", 0.1);
    EXPECT_EQ(frames_until("p.Poke", 100), 30);
}

TEST_F(TimeScale, ACallThatStopsTimeHoldsBackTheOtherDueCall) {
    // Both calls fall due together after about 6 frames. The first sets the scale to zero, so the
    // second must stay pending, even within the same pass.
    probe->schedule(
        "fail",
        [&] {
            note("fail");
            engine.set_time_scale(0.0f);
        },
        0.1);
    probe->schedule(
        "complete",
        [&] {
            note("complete");
            engine.set_time_scale(0.0f);
        },
        0.1);
    for (int i = 0; i < 20; ++i)
        engine.frame(kFrame);
    EXPECT_THAT(entries_with("fail"), ElementsAre("fail"));
    EXPECT_EQ(entries_with("complete").size(), 0u);
    EXPECT_TRUE(probe->is_invoking("complete"));
}

TEST_F(TimeScale, ZeroDelayCallsRunInThisFramesPassAndOnesScheduledThereWaitAFrame) {
    probe->on_update = [&](Probe& p) {
        // Schedules on the first update only, so the second frame shows nothing but the nested
        // call.
        if (p.count++ == 0) {
            p.schedule(
                "first",
                [&] {
                    note("first");
                    probe->schedule(
                        "second", [] { note("second"); }, 0.0);
                },
                0.0);
        }
    };
    journal().clear();
    engine.frame(kFrame);
    EXPECT_THAT(journal(), ElementsAre("p.update", "first", "p.late"));
    engine.frame(kFrame);
    // The journal is not cleared in between, so the first frame's lines come again.
    EXPECT_THAT(journal(),
                ElementsAre("p.update", "first", "p.late", "p.update", "second", "p.late"));
}

TEST_F(TimeScale, ScheduledCallsGoOnWhileDisabledAndDieWithTheComponent) {
    probe->invoke("Poke", 0.05);
    probe->set_enabled(false);
    EXPECT_GT(frames_until("p.Poke", 10), 0);
    probe->set_enabled(true);
    probe->invoke("Poke", 0.05);
    probe->cancel_invoke("Poke");
    EXPECT_FALSE(probe->is_invoking("Poke"));
    // A repeating call would stay pending for good if destroying the component did not remove it.
    probe->invoke("Add", 0.05, 0.05);
    engine.destroy(*probe);
    engine.frame(kFrame);
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

// The name is checked when the call is made, not when it falls due.
TEST_F(TimeScale, InvokingAnUnknownMethodIsAnError) {
    EXPECT_THROW(probe->invoke("Nope", 1.0), std::invalid_argument);
}

}  // namespace
}  // namespace kw::engine::testing

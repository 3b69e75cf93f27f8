/*
 * Checks when component routines suspend, resume, wait on one another and end. start_routine runs
 * a routine up to its first real wait, and engine.frame carries it on from there. The fixture runs
 * one frame before clearing the journal, so the lines of the component's own start are gone and
 * the tests see what happens afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;

// A component whose routines wait on one another.
class Chain : public Probe {
public:
    RoutineHandle inner;
    Routine outer() {
        note("outer.begin");
        // The inner routine has already written its begin line when this returns, and it still
        // needs two frames when the wait below starts.
        inner = start_routine(wait_frames(2));
        co_await inner;
        note("outer.after-inner");
    }
    Routine stoppable() {
        note("stoppable.begin");
        // Far longer than the few frames a test runs, so this routine ends only by being stopped
        // and the line after it must not appear.
        co_await wait_seconds(10.0);
        note("stoppable.never");
    }
    // The wait is over when h has ended in whatever way, by finishing or by being stopped.
    Routine waits_on(RoutineHandle h) {
        co_await h;
        note("waiter.resumed");
    }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        chain = &engine.create_object("o").add_component<Chain>();
        // Gives the lines of wait_frames the prefix "inner", apart from the "outer" lines that
        // Chain writes itself.
        chain->label = "inner";
        engine.frame(kFrame);
        journal().clear();
    }
    Engine engine;
    Chain* chain = nullptr;
};

TEST_F(Routines, AWaitingRoutineResumesTheMomentTheOtherEnds) {
    chain->start_routine(chain->outer());
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_THAT(entries_with("o"), ElementsAre("outer.begin", "outer.after-inner"));
    EXPECT_THAT(entries_with("inner.routine"),
                ElementsAre("inner.routine.begin", "inner.routine.frame", "inner.routine.frame",
                            "inner.routine.end"));
    // Resumed inside the inner routine's last step, not a frame later.
    const auto& j = journal();
    const auto end = std::find(j.begin(), j.end(), "inner.routine.end");
    ASSERT_NE(end, j.end());
    EXPECT_EQ(*(end + 1), "outer.after-inner");
}

TEST_F(Routines, AwaitingAnEndedRoutineContinuesAtOnce) {
    // Zero frames means no suspension, so the routine has ended before start_routine returns.
    const RoutineHandle done = chain->start_routine(chain->wait_frames(0));
    EXPECT_FALSE(chain->is_running(done));
    chain->start_routine(chain->waits_on(done));
    EXPECT_EQ(journal().back(), "waiter.resumed");
}

TEST_F(Routines, StoppingByNameHandleOrAllEndsThemAndWaitersGoOnAtTheNextPass) {
    // Both routines run the same function, but only this one has the name, so stopping "Reload"
    // must leave the other running.
    const RoutineHandle named = chain->start_routine(chain->stoppable(), "Reload");
    const RoutineHandle other = chain->start_routine(chain->stoppable());
    chain->start_routine(chain->waits_on(named));
    chain->stop_routine("Reload");
    EXPECT_FALSE(chain->is_running(named));
    EXPECT_TRUE(chain->is_running(other));
    // Stopping doesn't resume the waiter from within the call; it goes on in the next frame.
    EXPECT_EQ(entries_with("waiter").size(), 0u);
    engine.frame(kFrame);
    EXPECT_THAT(entries_with("waiter"), ElementsAre("waiter.resumed"));
    chain->stop_routine(other);
    EXPECT_FALSE(chain->is_running(other));
    chain->start_routine(chain->stoppable());
    chain->stop_all_routines();
    EXPECT_EQ(engine.routines().running_count(*chain), 0);
}

TEST_F(Routines, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    const RoutineHandle a = chain->start_routine(chain->stoppable());
    chain->set_enabled(false);
    EXPECT_TRUE(chain->is_running(a));
    chain->game_object().set_active(false);
    EXPECT_FALSE(chain->is_running(a));

    // The object and the component are both switched back on, so b starts under normal conditions
    // and only the destruction can end it.
    chain->game_object().set_active(true);
    chain->set_enabled(true);
    const RoutineHandle b = chain->start_routine(chain->stoppable());
    engine.destroy(chain->game_object());
    EXPECT_TRUE(engine.routines().is_running(b));  // the object lives until the frame ends
    engine.frame(kFrame);
    // Asked through the engine, because chain went away with its object in that frame and must not
    // be used any more.
    EXPECT_FALSE(engine.routines().is_running(b));
    EXPECT_EQ(entries_with("stoppable.never").size(), 0u);
}

// A routine that destroys its own object in the middle of a step.
class SelfDestroyer : public Component {
public:
    Routine run() {
        co_await next_frame();
        // This only marks the object, so the routine can go on using its component until the next
        // wait, from which it isn't resumed.
        engine().destroy(game_object());
        note("self.after-destroy");
        co_await next_frame();
        note("self.never");
    }
};

TEST_F(Routines, ARoutineMayDestroyItsOwnObject) {
    auto& s = engine.create_object("s").add_component<SelfDestroyer>();
    s.start_routine(s.run());
    engine.frame(kFrame);
    // The first frame reaches the destroy call; the further two give "self.never" a chance to
    // appear if the routine were still alive.
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_THAT(entries_with("self"), ElementsAre("self.after-destroy"));
}

class Thrower : public Component {
public:
    Routine run() {
        // Moves the throw out of start_routine and into the frame that resumes the routine.
        co_await next_frame();
        throw std::runtime_error("boom");
    }
};

TEST_F(Routines, AnExceptionInARoutineReachesTheFrameCaller) {
    auto& t = engine.create_object("t").add_component<Thrower>();
    const RoutineHandle h = t.start_routine(t.run());
    EXPECT_THROW(engine.frame(kFrame), std::runtime_error);
    // The component itself is still alive after the exception; only its routine has ended.
    EXPECT_FALSE(t.is_running(h));
}

}  // namespace
}  // namespace kw::engine::testing

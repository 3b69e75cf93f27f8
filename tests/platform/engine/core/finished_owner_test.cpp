/*
 * Checks that a component being destroyed leaves no routine or scheduled call behind. Both tests
 * start work from an on_destroyed callback, which runs inside the engine's end-of-frame pass, then
 * look for pending calls and run more frames. An empty journal after those frames shows that
 * nothing ran late.
 */
#include <gtest/gtest.h>

#include "probe.hpp"

namespace kw::engine::testing {
namespace {

class FinishedOwner : public ::testing::Test {
protected:
    void SetUp() override {
        register_probe();
        journal().clear();
    }
    Engine engine;
};

// "On destroy, tell my spawner": the spawner went first in the same end-of-frame pass.
TEST_F(FinishedOwner, RoutinesAndCallsStartedOnItFromAnotherOnDestroyAreRefused) {
    GameObject& spawner_object = engine.create_object("spawner");
    Probe& spawner = spawner_object.add_component<Probe>();
    spawner.label = "spawner";
    GameObject& soldier_object = engine.create_object("soldier");
    Probe& soldier = soldier_object.add_component<Probe>();
    RoutineHandle started;
    soldier.on_destroyed = [&](Probe&) {
        started = spawner.start_routine(spawner.wait_frames(2));
        spawner.invoke("Poke", 0.0);
        spawner.schedule(
            "told", [] { note("told"); }, 0.0);
    };
    engine.frame(kFrame);
    // The order matters: the spawner is destroyed first, so it is already finished when the
    // soldier's callback starts work on it.
    engine.destroy(spawner_object);
    engine.destroy(soldier_object);
    engine.frame(kFrame);

    EXPECT_FALSE(engine.routines().is_running(started));
    EXPECT_EQ(engine.scheduler().pending(), 0u);
    // Entries from the destruction itself are dropped, so whatever appears below was run too late.
    journal().clear();
    // Under the address sanitizer a kept record would be a use after free here.
    engine.frame(kFrame);
    engine.frame(kFrame);
    EXPECT_TRUE(journal().empty());
}

TEST_F(FinishedOwner, StartingOnItselfInItsOwnOnDestroyEndsWithIt) {
    GameObject& o = engine.create_object("o");
    Probe& p = o.add_component<Probe>();
    p.on_destroyed = [](Probe& self) {
        self.start_routine(self.wait_frames(2));
        self.invoke("Poke", 0.0);
    };
    engine.frame(kFrame);
    engine.destroy(o);
    engine.frame(kFrame);
    // The call was requested during the component's own destruction, so it must be gone once that
    // pass is over.
    EXPECT_EQ(engine.scheduler().pending(), 0u);
    journal().clear();
    engine.frame(kFrame);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace kw::engine::testing

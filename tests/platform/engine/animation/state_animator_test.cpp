/*
 * Checks the state machine by itself, driven by explicit time steps. Each layer has a current
 * state and, during a transition, a next one; both advance until the transition ends and the next
 * becomes current. Transitions start from direct calls or from rules on booleans, which are looked
 * at when time is stepped. Times are mostly normalized, as fractions of a state's own length.
 */
#include "platform/engine/animation/state_animator.hpp"

#include <gtest/gtest.h>

namespace kw::engine {
namespace {

// A soldier's controller: locomotion on layer 0, the attack on an upper layer.
class StateAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The arguments are name, length in seconds, whether it loops, and the layer. The order
        // matters: the first state added to a layer is the one it starts in.
        ASSERT_TRUE(animator.add_state("Idle", 2.0f, true));
        ASSERT_TRUE(animator.add_state("Walk", 1.0f, true));
        ASSERT_TRUE(animator.add_state("Run", 0.5f, true));
        ASSERT_TRUE(animator.add_state("Rest", 1.0f, false, 1));
        ASSERT_TRUE(animator.add_state("Attack", 2.0f, false, 1));
    }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            animator.step(dt);
        }
    }
    StateAnimator animator;
};

TEST_F(StateAnimatorTest, EachLayerStartsInItsFirstState) {
    EXPECT_EQ(animator.current_state(0), "Idle");
    EXPECT_EQ(animator.current_state(1), "Rest");
    // A layer without states answers with an empty name.
    EXPECT_EQ(animator.current_state(7), "");
    // Names are unique within a layer, so a second Walk is refused on layer 0 but accepted on
    // layer 2.
    EXPECT_FALSE(animator.add_state("Walk", 3.0f, false));
    EXPECT_TRUE(animator.add_state("Walk", 3.0f, false, 2));
}

TEST_F(StateAnimatorTest, CrossFadeWithOffsetRunsBothStatesThenLandsOnTheDestination) {
    run(1, 0.5f);
    // 0.1 of Attack's 2 s: a 0.2 s transition, entering Attack at a quarter.
    ASSERT_TRUE(animator.cross_fade("Attack", 0.1f, -1, 0.25f));
    EXPECT_TRUE(animator.is_in_transition(1));
    EXPECT_FALSE(animator.is_in_transition(0));
    EXPECT_EQ(animator.current_state(1), "Rest");
    EXPECT_EQ(animator.next_state(1), "Attack");
    EXPECT_FLOAT_EQ(animator.next_normalized_time(1), 0.25f);

    run(1, 0.1f);
    EXPECT_TRUE(animator.is_in_transition(1));
    EXPECT_NEAR(animator.transition_progress(1), 0.5f, 1e-5f);
    // Rest keeps running while it fades out: 0.5 s before the fade and 0.1 s of it make 0.6 of its
    // 1 s.
    EXPECT_NEAR(animator.normalized_time(1), 0.6f, 1e-5f);

    run(1, 0.1f);
    EXPECT_FALSE(animator.is_in_transition(1));
    EXPECT_EQ(animator.current_state(1), "Attack");
    EXPECT_EQ(animator.next_state(1), "");
    // Attack entered at 0.25 and ran through the 0.2 s transition, which is 0.1 of its 2 s.
    EXPECT_NEAR(animator.normalized_time(1), 0.35f, 1e-5f);
}

TEST_F(StateAnimatorTest, CrossFadeLayerAndLengthEdges) {
    // Attack exists only on layer 1, so asking for it on layer 0 fails, while -1 finds the layer
    // by name.
    EXPECT_FALSE(animator.cross_fade("Attack", 0.1f, 0));
    EXPECT_FALSE(animator.cross_fade("Crawl", 0.1f));
    EXPECT_FALSE(animator.play("Crawl"));
    EXPECT_EQ(animator.current_state(1), "Rest");

    // A zero-length fade lands at once, and the offset still applies.
    ASSERT_TRUE(animator.cross_fade("Run", 0.0f, 0, 0.5f));
    EXPECT_FALSE(animator.is_in_transition(0));
    EXPECT_EQ(animator.current_state(0), "Run");
    EXPECT_FLOAT_EQ(animator.normalized_time(0), 0.5f);
}

TEST_F(StateAnimatorTest, SecondCrossFadeDuringATransitionStartsFromItsDestination) {
    animator.cross_fade("Walk", 0.5f);
    // Half of the 0.5 s fade to Walk has passed. The next call drops Idle and makes Walk the
    // current state, at the 0.25 it had reached.
    run(1, 0.25f);
    animator.cross_fade("Run", 0.5f);
    EXPECT_EQ(animator.current_state(0), "Walk");
    EXPECT_NEAR(animator.normalized_time(0), 0.25f, 1e-5f);
    EXPECT_EQ(animator.next_state(0), "Run");
}

TEST_F(StateAnimatorTest, NormalizedTimeCountsLoopsAndThePoseHoldsForOneShots) {
    animator.play("Walk", -1, 0.0f);
    animator.play("Attack", -1, 0.0f);
    // The 2.5 s are two and a half rounds of Walk, whose pose wraps to 0.5. They are 1.25 lengths
    // of Attack, which doesn't loop, so its pose stays at 1.
    run(5, 0.5f);
    EXPECT_FLOAT_EQ(animator.normalized_time(0), 2.5f);
    EXPECT_FLOAT_EQ(animator.pose_time(0), 0.5f);
    EXPECT_FLOAT_EQ(animator.normalized_time(1), 1.25f);
    EXPECT_FLOAT_EQ(animator.pose_time(1), 1.0f);
}

TEST_F(StateAnimatorTest, BooleansReadFalseUntilSet) {
    EXPECT_FALSE(animator.get_bool("Walk"));
    animator.set_bool("Walk", true);
    EXPECT_TRUE(animator.get_bool("Walk"));
    animator.set_bool("Walk", false);
    EXPECT_FALSE(animator.get_bool("Walk"));
    // Parameters alone move nothing.
    animator.set_bool("Run", true);
    run(3, 0.1f);
    EXPECT_EQ(animator.current_state(0), "Idle");
}

TEST_F(StateAnimatorTest, TransitionRulesFollowTheBooleans) {
    ASSERT_TRUE(animator.add_transition(StateAnimator::kAnyState, "Run", "Run", true, 0.2f));
    ASSERT_TRUE(animator.add_transition(StateAnimator::kAnyState, "Walk", "Walk", true, 0.2f));
    ASSERT_TRUE(animator.add_transition("Walk", "Idle", "Walk", false, 0.0f));
    // Refused because Attack and Idle are on different layers; the rule after it names a state
    // that doesn't exist.
    EXPECT_FALSE(animator.add_transition("Attack", "Idle", "Idle", true, 0.1f));
    EXPECT_FALSE(animator.add_transition("Any", "Crawl", "Crawl", true, 0.1f));

    animator.set_bool("Walk", true);
    animator.step(0.05f);  // 0.2 of Walk's 1 s
    EXPECT_EQ(animator.next_state(0), "Walk");
    run(3, 0.05f);
    EXPECT_EQ(animator.current_state(0), "Walk");
    // An "Any" rule does not re-enter the state it leads to.
    run(3, 0.05f);
    EXPECT_FALSE(animator.is_in_transition(0));
    // Seven steps of 0.05 s since the boolean was set: the step that fires a rule already advances
    // the state being entered.
    EXPECT_NEAR(animator.normalized_time(0), 0.35f, 1e-5f);

    // The first rule that fits wins.
    animator.set_bool("Run", true);
    animator.step(0.01f);
    EXPECT_EQ(animator.next_state(0), "Run");
    // The fade into Run lasts 0.2 of its 0.5 s, so these steps outlast it.
    run(10, 0.01f);
    animator.set_bool("Run", false);
    animator.step(0.01f);
    EXPECT_EQ(animator.next_state(0), "Walk");

    run(30, 0.01f);
    animator.set_bool("Walk", false);
    // The rule back to Idle has zero length, so a single step both fires and completes it.
    animator.step(0.01f);
    EXPECT_EQ(animator.current_state(0), "Idle");
}

}  // namespace
}  // namespace kw::engine

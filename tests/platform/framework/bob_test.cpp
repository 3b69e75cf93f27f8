/*
 * Checks the camera motion that two bob components send to a receiver while the player stands,
 * walks, stops or is paused. The receiver keeps the latest offsets and angles plus a call count,
 * so the tests advance frame by frame and gather extremes themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework_fixtures.hpp"
#include "platform/framework/bob.hpp"

namespace kw::framework::test {
namespace {

using engine::Key;

class Bob : public PlayerScene {
protected:
    void SetUp() override {
        floor();
        make_player();
        camera->add_component<HorizontalBob>();
        vertical = &camera->add_component<VerticalBob>();
        // Each test begins with a scene already running, which is why the call counts are compared
        // with an earlier reading and not with zero.
        run(10);
    }

    VerticalBob* vertical = nullptr;
};

TEST_F(Bob, StandingStillWritesRestValuesEveryFrame) {
    const int calls = receiver->calls;
    run(30);
    // Two components feed the receiver, yet it gets one call per frame: 30 frames, 30 calls.
    EXPECT_EQ(receiver->calls, calls + 30);
    EXPECT_FLOAT_EQ(receiver->damp_x, 0.0f);
    EXPECT_FLOAT_EQ(receiver->damp_y, walker->eye_height) << "camera at eye height, no dip";
    EXPECT_EQ(receiver->angles, glm::vec3(0.0f));
}

TEST_F(Bob, WalkingSwaysBothWaysDipsAndSettlesWhenStopping) {
    engine.input().press(Key::W);
    float min_x = 0.0f;
    float max_x = 0.0f;
    float deepest = 0.0f;
    float max_roll = 0.0f;
    glm::vec3 swing{0.0f};  // the angles are changes; the camera adds them up
    for (int i = 0; i < 90; ++i) {
        run(1);
        min_x = std::min(min_x, receiver->damp_x);
        max_x = std::max(max_x, receiver->damp_x);
        // The dip is how far the camera height falls below eye height, so a positive value means
        // down.
        deepest = std::max(deepest, walker->eye_height - receiver->damp_y);
        swing += receiver->angles;
        max_roll = std::max(max_roll, std::abs(swing.z));
    }
    EXPECT_LT(min_x, -0.02f);
    EXPECT_GT(max_x, 0.02f);
    EXPECT_GT(deepest, 0.03f);
    EXPECT_LE(deepest, vertical->bob_amount + 1e-5f);
    EXPECT_GT(max_roll, 0.1f);
    EXPECT_LE(max_roll, vertical->roll_amount * 1.5f + 1e-5f);

    engine.input().release(Key::W);
    for (int i = 0; i < 30; ++i) {
        run(1);
        // The frames after the release must be summed too: only with them do the angle changes
        // cancel out to zero.
        swing += receiver->angles;
    }
    EXPECT_NEAR(glm::length(swing), 0.0f, 1e-4f) << "the swing ends at rest";
    EXPECT_FLOAT_EQ(receiver->damp_x, 0.0f);
    EXPECT_FLOAT_EQ(receiver->damp_y, walker->eye_height);
    EXPECT_EQ(receiver->angles, glm::vec3(0.0f));
}

TEST_F(Bob, PausedGameWritesNothing) {
    engine.set_time_scale(0.0f);
    const int calls = receiver->calls;
    run(5);
    EXPECT_EQ(receiver->calls, calls);
}

}  // namespace
}  // namespace kw::framework::test

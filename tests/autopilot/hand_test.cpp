#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "autopilot/hand.hpp"
#include "platform/engine/core/random.hpp"

namespace kw::autopilot {
namespace {

struct Turn {
    Angles start;
    Angles goal;
    float degrees_per_unit;  // as the look's sensitivity and the scope make it
    float max_speed;
};

class HandTurns : public ::testing::TestWithParam<Turn> {};

// The view moved by the hand's mouse motion, frame by frame: never faster than its top speed,
// settled on the goal within two seconds, the short way round.
TEST_P(HandTurns, NeverFasterThanItsTopSpeedAndSettlesOnTheGoal) {
    const Turn t = GetParam();
    const Hand hand;
    engine::Random random(3);
    Angles view = t.start;
    constexpr float kDt = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame) {
        const glm::vec2 motion =
            hand.move(turn_between(view, t.goal), {}, kDt, t.degrees_per_unit, t.max_speed, random);
        const glm::vec2 turned = motion * t.degrees_per_unit;
        EXPECT_LE(glm::length(turned), t.max_speed * kDt * 1.1f + 0.01f) << "frame " << frame;
        view.yaw += turned.x;
        view.pitch += turned.y;
    }
    const Angles left = turn_between(view, t.goal);
    EXPECT_LT(std::abs(left.yaw), 0.02f);
    EXPECT_LT(std::abs(left.pitch), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Table, HandTurns,
                         ::testing::Values(Turn{{0, 0}, {90, -20}, 2.0f, 300.0f},
                                           Turn{{170, 0}, {-170, 10}, 2.0f, 300.0f},
                                           Turn{{0, 0}, {3, -1}, 0.5f, 60.0f},
                                           Turn{{-45, 30}, {100, -60}, 2.0f, 120.0f}));

TEST(Hand, FollowsATargetThatMovesAcrossTheView) {
    const Hand hand;
    engine::Random random(5);
    Angles view{0, 0};
    Angles target{5, 0};
    for (int frame = 0; frame < 120; ++frame) {
        // 9 degrees per second; the bot sees how far it went since the last frame.
        const Angles drift{frame == 0 ? 0.0f : 0.15f, 0.0f};
        const glm::vec2 m =
            hand.move(turn_between(view, target), drift, 1.0f / 60.0f, 0.5f, 60.0f, random) * 0.5f;
        view.yaw += m.x;
        view.pitch += m.y;
        target.yaw += 0.15f;
    }
    EXPECT_LT(std::abs(turn_between(view, target).yaw), 0.05f) << "no lag behind the target";
}

}  // namespace
}  // namespace kw::autopilot

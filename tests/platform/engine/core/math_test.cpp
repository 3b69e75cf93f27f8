/*
 * Checks angle, rotation, interpolation and smoothing functions against tables of inputs and known
 * results. Angles are in degrees, and the axes are left-handed: +Z forward, +Y up, +X right. Two
 * helpers hold the usual tolerances for vectors and rotations, and the table loops attach the
 * failing row to the message. Exact comparison is used where a result has to land on its target or
 * stay unchanged without rounding. The smoothing tests feed position and velocity from one call
 * into the next, as a frame loop would.
 */
#include "platform/engine/core/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kw::engine {
namespace {

constexpr float kEps = 1e-4f;

void expect_near(glm::vec3 actual, glm::vec3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps) << "x";
    EXPECT_NEAR(actual.y, expected.y, eps) << "y";
    EXPECT_NEAR(actual.z, expected.z, eps) << "z";
}

// Compares by the angle between the rotations and not by components, because q and -q are the same
// rotation with opposite signs.
void expect_same_rotation(glm::quat actual, glm::quat expected, float degrees = 0.01f) {
    EXPECT_LT(quat_angle(actual, expected), degrees);
}

// Where the three unit axes end up after the rotation; together they determine it fully.
struct EulerCase {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
    glm::vec3 right;
};

TEST(EulerTest, AxesFollowTheLeftHandedOrderRollPitchYaw) {
    // About 0.7071, both the sine and the cosine of 45 degrees.
    const float h = std::sqrt(0.5f);
    const std::vector<EulerCase> cases = {
        {{0, 0, 0}, kForward, kUp, kRight},
        {{0, 90, 0}, kRight, kUp, -kForward},  // yaw turns +Z toward +X
        {{0, 180, 0}, -kForward, kUp, -kRight},
        {{90, 0, 0}, -kUp, kForward, kRight},  // positive pitch looks down
        {{-90, 0, 0}, kUp, -kForward, kRight},
        {{0, 0, 90}, kForward, -kRight, kUp},  // positive roll raises the right side
        {{45, 0, 0}, {0, -h, h}, {0, h, h}, kRight},
        // Order: pitch is applied before yaw, roll before pitch.
        {{90, 90, 0}, -kUp, kRight, -kForward},
        {{0, 90, 90}, kRight, kForward, kUp},
        {{30, 0, 90}, {0, -0.5f, std::sqrt(0.75f)}, -kRight, {0, std::sqrt(0.75f), 0.5f}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "euler " << c.euler.x << " " << c.euler.y << " " << c.euler.z);
        // The order shows in {90, 90, 0}: pitch turns forward down and up to +Z, then yaw about
        // the vertical leaves forward down and takes up to +X. With yaw first, forward would end
        // at +X instead.
        const glm::quat q = euler_to_quat(c.euler);
        expect_near(q * kForward, c.forward);
        expect_near(q * kUp, c.up);
        expect_near(q * kRight, c.right);
    }
}

TEST(EulerTest, RoundTripsIntoZeroTo360) {
    // Pitch stops just short of 90, because yaw and roll can't be told apart there; the next test
    // covers that pose. The other angles go beyond one turn on purpose: -725 has to come back as
    // 355.
    const std::vector<float> pitches = {-89.9f, -89.0f, -45.0f, -10.0f, 0.0f,
                                        5.0f,   60.0f,  89.0f,  89.9f};
    const std::vector<float> others = {-725.0f, -180.0f, -30.0f, 0.0f,
                                       45.0f,   179.5f,  359.9f, 400.0f};
    for (float pitch : pitches) {
        for (float yaw : others) {
            for (float roll : others) {
                const glm::vec3 in{pitch, yaw, roll};
                SCOPED_TRACE(testing::Message() << pitch << " " << yaw << " " << roll);
                const glm::vec3 out = quat_to_euler(euler_to_quat(in));
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(out[i], 0.0f);
                    EXPECT_LT(out[i], 360.0f);
                    // Compares modulo a full turn, so -30 going in and 330 coming out count as
                    // equal.
                    EXPECT_NEAR(delta_angle(out[i], in[i]), 0.0f, 0.01f) << "axis " << i;
                }
            }
        }
    }
}

TEST(EulerTest, StraightUpOrDownKeepsTheRotationWithRollFoldedIntoYaw) {
    // At these pitches yaw and roll turn about the same line, so only their combination can be
    // recovered. Looking down they subtract, and {90, 30, 20} comes back as yaw 10; looking up
    // they add, and {-90, 200, 70} comes back as yaw 270.
    for (const glm::vec3 in : {glm::vec3{90, 30, 20}, glm::vec3{-90, 200, 70}}) {
        const glm::quat q = euler_to_quat(in);
        const glm::vec3 out = quat_to_euler(q);
        EXPECT_NEAR(out.z, 0.0f, 0.01f);
        expect_same_rotation(euler_to_quat(out), q, 0.05f);
    }
}

TEST(EulerTest, TinyNegativeAnglesWrapBelow360) {
    // Adding 360 to so small a negative number rounds to exactly 360 in float, where neighbouring
    // values are about 3e-5 apart. That would break the half-open range.
    const glm::vec3 out = quat_to_euler(euler_to_quat({0.0f, -1e-6f, 0.0f}));
    EXPECT_LT(out.y, 360.0f);
}

TEST(AngleAxisTest, MatchesEulerAndNormalisesTheAxis) {
    // The axis has length 5; used as it is, it would give a quaternion that isn't of unit length.
    expect_same_rotation(angle_axis(90.0f, kUp * 5.0f), euler_to_quat({0, 90, 0}));
    expect_same_rotation(angle_axis(-30.0f, kRight), euler_to_quat({-30, 0, 0}));
    // A zero axis has no direction, so the result is the identity whatever the angle.
    expect_same_rotation(angle_axis(45.0f, glm::vec3(0.0f)), glm::quat(1, 0, 0, 0));
}

// The requested up is only a hint: expected_up is the unit vector closest to it that is
// perpendicular to forward.
struct LookCase {
    glm::vec3 forward;
    glm::vec3 up;
    glm::vec3 expected_up;
};

TEST(LookRotationTest, ForwardIsExactAndUpIsNearest) {
    const float h = std::sqrt(0.5f);
    // For forward {0, -1, 1}, taking the part along forward out of up leaves {0, 0.5, 0.5}, which
    // normalises to {0, h, h}. The last four rows have no such remainder, as up is parallel to
    // forward or zero, so a fallback has to supply one.
    const std::vector<LookCase> cases = {
        {kForward, kUp, kUp},
        {{3, 0, 0}, kUp, kUp},
        {-kForward, kUp, kUp},
        {kForward, kRight, kRight},
        {kForward, {1, 1, 0}, {h, h, 0}},
        {{0, -1, 1}, kUp, {0, h, h}},
        // Forward along up: the pose a pure pitch from yaw 0 gives.
        {-kUp, kUp, kForward},
        {kUp, kUp, -kForward},
        {kRight, kRight, kUp},
        {kForward, glm::vec3(0.0f), kUp},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward " << c.forward.x << " " << c.forward.y << " " << c.forward.z
                     << " up " << c.up.x << " " << c.up.y << " " << c.up.z);
        const glm::quat q = look_rotation(c.forward, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, kEps);
        expect_near(q * kForward, glm::normalize(c.forward));
        expect_near(q * kUp, c.expected_up);
    }
    expect_same_rotation(look_rotation(-kUp), euler_to_quat({90, 0, 0}));
    expect_same_rotation(look_rotation(kRight), euler_to_quat({0, 90, 0}));
}

TEST(LookRotationTest, ZeroForwardIsIdentity) {
    expect_same_rotation(look_rotation(glm::vec3(0.0f)), glm::quat(1, 0, 0, 0));
}

TEST(FromToRotationTest, TurnsOneDirectionOntoAnother) {
    // For opposite directions the cross product is zero and many axes would do, so only the turned
    // vector is checked, not the quaternion itself.
    const std::vector<std::pair<glm::vec3, glm::vec3>> cases = {
        {kForward, kRight}, {kForward, {0, 2, 2}},     {kRight, -kRight},
        {kUp, -kUp},        {{1, 2, 3}, {-1, -2, -3}}, {kForward, kForward * 4.0f},
    };
    for (const auto& [from, to] : cases) {
        expect_near(from_to_rotation(from, to) * glm::normalize(from), glm::normalize(to));
    }
    expect_same_rotation(from_to_rotation(glm::vec3(0.0f), kUp), glm::quat(1, 0, 0, 0));
}

TEST(SlerpTest, HalfwayClampedAndShortestArc) {
    const glm::quat a = euler_to_quat({0, 0, 0});
    const glm::quat b = euler_to_quat({0, 90, 0});
    expect_same_rotation(slerp(a, b, 0.5f), euler_to_quat({0, 45, 0}));
    // slerp clamps its factor to 0..1, so 2 stops at b and -1 at a; the unclamped form carries on
    // to 180 degrees.
    expect_same_rotation(slerp(a, b, 2.0f), b);
    expect_same_rotation(slerp(a, b, -1.0f), a);
    expect_same_rotation(slerp_unclamped(a, b, 2.0f), euler_to_quat({0, 180, 0}));
    // The same rotation with the opposite sign must not take the long way round.
    expect_same_rotation(slerp(a, -b, 0.5f), euler_to_quat({0, 45, 0}));
    // A yaw of 270 is 90 degrees away the other way round, so halfway is -45 and not 135.
    expect_same_rotation(slerp(a, euler_to_quat({0, 270, 0}), 0.5f), euler_to_quat({0, -45, 0}));
    // Nearly equal rotations stay well defined.
    const glm::quat c = euler_to_quat({0, 0.001f, 0});
    // The usual formula divides by the sine of the angle, which is almost zero here.
    EXPECT_NEAR(glm::length(slerp(a, c, 0.5f)), 1.0f, kEps);
}

TEST(RotateTowardsTest, StepsByAtMostTheLimitAndLandsExactly) {
    const glm::quat a = euler_to_quat({0, 0, 0});
    const glm::quat b = euler_to_quat({0, 90, 0});
    expect_same_rotation(rotate_towards(a, b, 30.0f), euler_to_quat({0, 30, 0}));
    // Only 90 degrees remain, so a limit of 200 returns the target itself, and exact comparison
    // can be used to detect arrival.
    EXPECT_EQ(rotate_towards(a, b, 200.0f), b);
    EXPECT_EQ(rotate_towards(b, b, 5.0f), b);
    EXPECT_NEAR(quat_angle(a, b), 90.0f, kEps);
    EXPECT_NEAR(quat_angle(a, -b), 90.0f, kEps);
    // The cosine of so small an angle rounds to 1 in float, so an arccosine of the dot product
    // would give 0 and miss this tolerance.
    EXPECT_NEAR(quat_angle(a, euler_to_quat({0, 0.01f, 0})), 0.01f, 1e-4f);
}

TEST(AngleBetweenTest, UnsignedSignedAndZeroVectors) {
    EXPECT_NEAR(angle_between(kForward, kRight), 90.0f, kEps);
    EXPECT_NEAR(angle_between(kForward, -kForward * 3.0f), 180.0f, kEps);
    EXPECT_NEAR(angle_between(kForward, {0, 1, 1}), 45.0f, kEps);
    // The same precision trap for vectors: the angle is about 0.0057 degrees and its cosine rounds
    // to 1.
    EXPECT_NEAR(angle_between(kForward, {0, 1e-4f, 1}), glm::degrees(1e-4f), 1e-5f);
    EXPECT_EQ(angle_between(glm::vec3(0.0f), kRight), 0.0f);
    // Same sense as yaw: +Z to +X is positive about +Y.
    EXPECT_NEAR(signed_angle(kForward, kRight, kUp), 90.0f, kEps);
    EXPECT_NEAR(signed_angle(kRight, kForward, kUp), -90.0f, kEps);
    EXPECT_NEAR(signed_angle(kForward, kRight, -kUp), -90.0f, kEps);
}

TEST(DeltaAngleTest, ShortestWayInHalfOpenRange) {
    struct Case {
        float a, b, expected;
    };
    // Results lie above -180 and up to 180 inclusive, so half a turn comes out as +180 from either
    // side. For 1000 to 10 the difference is -990, and three full turns bring it to 90.
    const std::vector<Case> cases = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
        {180, 0, 180}, {0, -180, 180}, {720, 0, 0},    {0, 540, 180},  {-30, 30, 60},
        {45, 45, 0},   {0, 181, -179}, {1000, 10, 90},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(delta_angle(c.a, c.b), c.expected, kEps) << c.a << " -> " << c.b;
    }
    // The result isn't wrapped: 350 plus half of the 20 degree difference is 360, not 0. The
    // factor is clamped, so 2 in the next line counts as 1 and gives 10 - 20 = -10.
    EXPECT_NEAR(lerp_angle(350.0f, 10.0f, 0.5f), 360.0f, kEps);
    EXPECT_NEAR(lerp_angle(10.0f, 350.0f, 2.0f), -10.0f, kEps);
}

TEST(ScalarTest, RepeatPingPongLerpAndMoveTowards) {
    struct Case {
        float actual, expected;
    };
    // repeat stays below its length, so -1 becomes 2 and 3 becomes 0, while ping_pong turns back
    // at the length, so 4 becomes 2. inverse_lerp also takes descending ends: (3.5 - 4) / (2 - 4)
    // is 0.25. A zero length or two equal ends give 0 instead of a division by zero.
    const std::vector<Case> cases = {
        {repeat(7.0f, 3.0f), 1.0f},
        {repeat(-1.0f, 3.0f), 2.0f},
        {repeat(3.0f, 3.0f), 0.0f},
        {repeat(5.0f, 0.0f), 0.0f},
        {ping_pong(1.0f, 3.0f), 1.0f},
        {ping_pong(4.0f, 3.0f), 2.0f},
        {ping_pong(6.0f, 3.0f), 0.0f},
        {ping_pong(-1.0f, 3.0f), 1.0f},
        {clamp01(-2.0f), 0.0f},
        {clamp01(0.25f), 0.25f},
        {clamp01(3.0f), 1.0f},
        {lerp(2.0f, 4.0f, 0.5f), 3.0f},
        {lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {lerp_unclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {inverse_lerp(2.0f, 4.0f, 3.0f), 0.5f},
        {inverse_lerp(4.0f, 2.0f, 3.5f), 0.25f},
        {inverse_lerp(2.0f, 4.0f, 9.0f), 1.0f},
        {inverse_lerp(2.0f, 2.0f, 9.0f), 0.0f},
        {move_towards(0.0f, 10.0f, 3.0f), 3.0f},
        {move_towards(0.0f, -10.0f, 3.0f), -3.0f},
        {move_towards(9.0f, 10.0f, 3.0f), 10.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_NEAR(cases[i].actual, cases[i].expected, kEps) << "case " << i;
    }
    // The distance is 5, so a step of 2.5 covers half of it.
    expect_near(move_towards(glm::vec3(0.0f), {3, 4, 0}, 2.5f), {1.5f, 2.0f, 0.0f});
    // The target is about 0.37 away, less than the step, so it must be returned bit for bit.
    EXPECT_EQ(move_towards(glm::vec3(0.0f), glm::vec3(0.1f, 0.2f, 0.3f), 1.0f),
              glm::vec3(0.1f, 0.2f, 0.3f));
    expect_near(lerp(glm::vec3(0.0f), {2, 4, 6}, 0.5f), {1, 2, 3});
}

TEST(VectorTest, ProjectClampAndApproximately) {
    // The normal has length 4. Without dividing by its squared length, y would come out as 2 - 32
    // = -30 instead of 0.
    expect_near(project_on_plane({1, 2, 3}, kUp * 4.0f), {1, 0, 3});
    expect_near(project_on_plane({1, 2, 3}, glm::vec3(0.0f)), {1, 2, 3});
    expect_near(clamp_magnitude({3, 4, 0}, 1.0f), {0.6f, 0.8f, 0.0f});
    expect_near(clamp_magnitude({0.3f, 0.4f, 0}, 1.0f), {0.3f, 0.4f, 0.0f});
    EXPECT_TRUE(approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the values: 0.5 at a million is a relative 5e-7, while 0.001 near 1
    // is far larger in proportion.
    EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_TRUE(approximately(0.0f, 0.0f));
}

TEST(SmoothDampTest, ConvergesWithoutOvershootAtAFixedStep) {
    for (const float dt : {1.0f / 60.0f, 0.02f, 0.1f}) {
        SCOPED_TRACE(dt);
        float x = 0.0f;
        float velocity = 0.0f;
        float previous = x;
        for (float t = 0.0f; t < 3.0f; t += dt) {
            // velocity is both read and written, so the same variable has to be passed on every
            // step of one motion.
            x = smooth_damp(x, 10.0f, velocity, 0.3f, dt);
            EXPECT_GE(x, previous);
            EXPECT_LE(x, 10.0f);
            previous = x;
        }
        EXPECT_NEAR(x, 10.0f, 1e-2f);
        EXPECT_GT(velocity, -kEps);
    }
}

TEST(SmoothDampTest, ZeroStepChangesNothingAndAStepPastTheTargetStopsOnIt) {
    // With no time passed there is also nothing to divide a distance by, so position and velocity
    // must both come back untouched.
    float velocity = 2.0f;
    EXPECT_EQ(smooth_damp(1.0f, 10.0f, velocity, 0.3f, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);

    // At this speed a step of 0.1 covers about 5 units with only 0.1 left to go. The position
    // stops on the target and the velocity is cleared, or the next step would carry on past it.
    velocity = 50.0f;
    EXPECT_EQ(smooth_damp(9.9f, 10.0f, velocity, 0.3f, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -50.0f;
    EXPECT_EQ(smooth_damp(-9.9f, -10.0f, velocity, 0.3f, 0.1f), -10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // A zero smoothing time (a camera snapping) must stay finite.
    velocity = 0.0f;
    const float snapped = smooth_damp(0.0f, 1.0f, velocity, 0.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(snapped));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(snapped, 1.0f, 1e-3f);
}

TEST(SmoothDampTest, MaxSpeedLimitsTheDistanceCovered) {
    float x = 0.0f;
    float velocity = 0.0f;
    const float dt = 0.02f;
    // Fifty steps of 0.02 make one second, so a speed limit of 2 allows at most 2 of the 100
    // units.
    for (int i = 0; i < 50; ++i) {
        x = smooth_damp(x, 100.0f, velocity, 0.5f, dt, 2.0f);
    }
    EXPECT_GT(x, 0.5f);
    EXPECT_LE(x, 2.0f + kEps);
}

TEST(SmoothDampTest, VectorAndAngleForms) {
    glm::vec3 p(0.0f);
    glm::vec3 velocity(0.0f);
    const glm::vec3 target{3, -4, 12};
    for (int i = 0; i < 300; ++i) {
        p = smooth_damp(p, target, velocity, 0.2f, 0.02f);
        // The target is 13 long, so a greater length would mean overshoot.
        EXPECT_LE(glm::length(p), glm::length(target) + kEps);
    }
    expect_near(p, target, 1e-3f);
    glm::vec3 still(0.0f);
    expect_near(smooth_damp(p, {9, 9, 9}, still, 0.2f, 0.0f), p);

    // 350 to 10 goes up through 360, not down through 180.
    float a = 350.0f;
    float angular = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The angle isn't wrapped on the way: it climbs from 350 towards 370, and delta_angle
        // takes the extra turn off at the end.
        const float next = smooth_damp_angle(a, 10.0f, angular, 0.2f, 0.02f);
        EXPECT_GE(next, a - kEps);
        a = next;
    }
    EXPECT_NEAR(delta_angle(a, 10.0f), 0.0f, 1e-2f);
}

}  // namespace
}  // namespace kw::engine

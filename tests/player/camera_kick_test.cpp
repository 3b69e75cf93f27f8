/*
 * Checks the camera's per-frame behaviour on a player rig built in code: following the body,
 * returning to rest, rolling, kicking with a clip and dipping on landing. The tests write the
 * walker, kick and camera state directly, run a counted number of frames and compare the result
 * with a formula in kDt. Time since the level loaded matters, because the first second uses faster
 * speeds and contains the scene's own landing dip, so many tests first run past it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/core/math.hpp"
#include "rig_fixture.hpp"

namespace kw::player::testing {
namespace {

constexpr float kDt = kStep;

// Roll of a local rotation in (-180, 180].
float roll_of(const engine::GameObject& o) {
    return engine::delta_angle(0.0f, o.transform().local_euler_angles().z);
}
// Signed like the roll, so a yaw just below zero compares as a small negative angle and not as
// nearly 360.
float yaw_of(const engine::GameObject& o) {
    return engine::delta_angle(0.0f, o.transform().local_euler_angles().y);
}

// The body is moved and the camera turned by hand, so a frame that still ran the follow or the
// return to rest would show up as a change. The last frame at normal speed proves that a move
// really was pending.
TEST_F(PlayerRigTest, PausedGameFreezesTheCamera) {
    build({{false}, {true}}, 1);
    seconds(1.5);
    body->transform().set_position({3.0f, 0.0f, 4.0f});
    camera->transform().set_local_euler_angles({0.0f, 10.0f, 0.0f});
    const float dip = sights->jump_amount;
    const glm::vec3 where = camera->transform().position();
    engine.set_time_scale(0.0f);
    frames(10);
    EXPECT_EQ(camera->transform().position(), where);
    EXPECT_NEAR(yaw_of(*camera), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(sights->jump_amount, dip);
    engine.set_time_scale(1.0f);
    frames(1);
    EXPECT_NE(camera->transform().position(), where);
}

// Amounts set by hand without a playing clip must be cleared before they turn the camera: they
// read 0 after the frame, and the yaw is still 0 too.
TEST_F(PlayerRigTest, KickAmountsComeOnlyFromAPlayingClip) {
    build({{false}, {true}}, 1);
    seconds(1.5);
    kick->CameraYawAmt = 5.0f;
    kick->CameraPitchAmt = 5.0f;
    kick->CameraRollAmt = 5.0f;
    frames(1);
    EXPECT_FLOAT_EQ(kick->CameraYawAmt, 0.0f);
    EXPECT_FLOAT_EQ(kick->CameraPitchAmt, 0.0f);
    EXPECT_FLOAT_EQ(kick->CameraRollAmt, 0.0f);
    EXPECT_NEAR(yaw_of(*camera), 0.0f, 1e-4f);

    // The clip drives CameraYawAmt = 2: yaw grows by 2 × dt × 75, less the return to rest.
    camera_clips->play("CameraSwitch");
    frames(1);
    EXPECT_FLOAT_EQ(kick->CameraYawAmt, 2.0f);
    EXPECT_NEAR(yaw_of(*camera), 2.0f * kDt * 75.0f, 1e-3f);
}

// The dip reaches -3.5 and lasts 0.35 s. Going 3.5 down in half that time means 20 per second, so
// a frame can miss the lowest point by up to 20 * kDt, which is the tolerance used.
TEST_F(PlayerRigTest, FirstGroundedFrameStartsOneDipOfFixedDepthAndLength) {
    build({{false}, {true}}, 1);
    walker->falling_distance = 0.0f;
    float deepest = 0.0f;
    int dipping = 0;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // The sights carry the dip divided by 96, or by 192 when zoomed: -3.5 becomes about
        // -0.036, or -0.018 through the scope.
        const float value = sights->jump_amount * 96.0f;
        EXPECT_NEAR(value, kick->land_value(), 1e-4f);
        deepest = std::min(deepest, value);
        dipping += value != 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(deepest, -3.5f, 20.0f * kDt + 1e-3f);
    EXPECT_NEAR(dipping * kDt, 0.35f, 2.0f * kDt);
    EXPECT_FLOAT_EQ(kick->land_value(), 0.0f);

    // Staying on the ground starts no new dip; a real fall does, halved for the scope.
    frames(20);
    EXPECT_FLOAT_EQ(kick->land_value(), 0.0f);
    // One frame with a fall distance followed by one without makes the change from airborne to
    // grounded that starts a dip.
    walker->falling_distance = 2.0f;
    frames(1);
    walker->falling_distance = 0.0f;
    player->zoomed = true;
    frames(3);
    EXPECT_LT(kick->land_value(), 0.0f);
    EXPECT_NEAR(sights->jump_amount, kick->land_value() / 192.0f, 1e-6f);
}

TEST_F(PlayerRigTest, ReturnToRestAndRollsAreEightTimesFasterInTheFirstSecond) {
    struct Case {
        double after_load;
        float speed;
    };
    build({{false}, {true}}, 1);
    // The cases must stay in rising time order, since the wait below is the remainder up to the
    // wanted moment after the load.
    for (Case c : {Case{0.5, 32.0f}, Case{1.5, 4.0f}}) {
        SCOPED_TRACE(c.after_load);
        seconds(c.after_load - engine.time().time_since_level_load());
        walker->lean_amount = 0.0f;
        camera->transform().set_local_euler_angles({0.0f, 10.0f, 0.0f});
        frames(1);
        // One frame removes the share kDt * speed of the angle, so the 10 degrees shrink by 320 *
        // kDt in the first second and by 40 * kDt later.
        EXPECT_NEAR(yaw_of(*camera), 10.0f * (1.0f - kDt * c.speed), 1e-3f);

        // Starting from the identity rotation makes the roll after one frame equal to that frame's
        // step.
        camera->transform().set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        walker->lean_amount = 1.0f;
        walker->sideways_input = 1.0f;  // walk strafe roll 1
        frames(1);
        // A full lean asks for 3 degrees and the strafe for 1. Both roll the same way, toward
        // negative angles, and add up to 4 before the speed is applied.
        EXPECT_NEAR(roll_of(*camera), -(3.0f + 1.0f) * kDt * c.speed, 1e-3f);
        walker->sideways_input = 0.0f;
    }
}

// The smoothing time moves between 0.075 for the expected parent and 0.025 for another one, by one
// kDt a frame. The third frame lands exactly on 0.025, so the change stops at its target and does
// not overshoot.
TEST_F(PlayerRigTest, UnexpectedParentTightensTheFollowByAtMostDtPerFrame) {
    build({{false}, {true}}, 1);
    seconds(0.5);
    EXPECT_FLOAT_EQ(kick->smoothing_time(), 0.075f);  // root removed, no parent
    engine::GameObject& vehicle = engine.create_object("Vehicle");
    body->transform().set_parent(&vehicle.transform());
    frames(1);
    EXPECT_NEAR(kick->smoothing_time(), 0.075f - kDt, 1e-6f);
    frames(1);
    EXPECT_NEAR(kick->smoothing_time(), 0.075f - 2.0f * kDt, 1e-6f);
    frames(1);
    EXPECT_FLOAT_EQ(kick->smoothing_time(), 0.025f);

    // With the root kept, the expected parent is the movement's main object.
    player->remove_prefab_root = false;
    walker->main_object = &vehicle;
    seconds(0.2);
    EXPECT_FLOAT_EQ(kick->smoothing_time(), 0.075f);
}

TEST_F(PlayerRigTest, CameraAndRigFollowTheLeaningBodyAlongItsOwnRightWithTheBobOffsets) {
    struct Case {
        float yaw;
        glm::vec3 right;  // the body's right for that yaw
    };
    // Positive yaw turns +Z toward +X, so +X turns toward -Z.
    const Case cases[] = {{0.0f, {1, 0, 0}}, {90.0f, {0, 0, -1}}, {180.0f, {-1, 0, 0}}};
    build({{false}, {true}}, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        body->transform().set_position({1.0f, 0.0f, 2.0f});
        body->transform().set_euler_angles({0.0f, c.yaw, 0.0f});
        walker->lean_pos = 0.5f;
        kick->set_damp_origin_x(0.1f);
        kick->set_damp_origin_y(1.6f);
        seconds(1.0);
        // The sideways offset is the lean 0.5 plus the bob 0.1, along the body's right, and 1.6 is
        // the height. At yaw 90 this gives (1, 1.6, 1.4).
        const glm::vec3 expected = glm::vec3(1.0f, 1.6f, 2.0f) + c.right * 0.6f;
        EXPECT_NEAR(glm::distance(camera->transform().position(), expected), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(root->transform().position(), expected), 0.0f, 1e-3f);
    }
}

// The inputs differ in size and sign, so a swapped axis or a flipped sign shows. Bob pitch and
// roll are subtracted while bob yaw is added; the three kick amounts are added as they are, which
// makes the roll step negative here.
TEST_F(PlayerRigTest, BobAnglesAndEveryKickAmountTurnTheirOwnAxisWithTheirOwnSign) {
    build({{false}, {true}}, 1);
    seconds(1.5);
    // The clip drives the yaw amount (2); pitch and roll are left as set while it plays.
    camera_clips->play("CameraSwitch");
    kick->CameraPitchAmt = 1.0f;
    kick->CameraRollAmt = -1.0f;
    kick->set_bob_angles({0.5f, 0.3f, 0.2f});
    camera->transform().set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    frames(1);
    const glm::vec3 e = camera->transform().local_euler_angles();
    const float step = kDt * 75.0f;
    EXPECT_NEAR(engine::delta_angle(0.0f, e.x), -0.5f + 1.0f * step, 1e-3f) << "pitch";
    EXPECT_NEAR(engine::delta_angle(0.0f, e.y), 0.3f + 2.0f * step, 1e-3f) << "yaw";
    EXPECT_NEAR(engine::delta_angle(0.0f, e.z), -0.2f - 1.0f * step, 1e-3f) << "roll";
}

TEST_F(PlayerRigTest, AJumpCountsAsAirborneForTheLandingDip) {
    build({{false}, {true}}, 1);
    walker->falling_distance = 0.0f;
    seconds(1.0);  // the scene's first dip is over
    // A jump off flat ground: no fall distance, only the jumping flag.
    walker->jumping = true;
    // The flag has to be seen as set for some frames first, because it is the return to the ground
    // that starts the dip.
    frames(5);
    EXPECT_FLOAT_EQ(kick->land_value(), 0.0f) << "no dip while in the air";
    walker->jumping = false;
    frames(3);
    EXPECT_LT(kick->land_value(), 0.0f) << "the landing starts a new dip";
}

}  // namespace
}  // namespace kw::player::testing

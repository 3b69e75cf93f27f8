/*
 * Tests when the player dies and what death sets off, how a touched trigger reaches the collision
 * hook, and how the player component steers the engine's time scale. Each test steps a real engine
 * at 60 frames per second, then reads public fields, the time scale or what the hooks recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework_fixtures.hpp"

namespace kw::framework::test {
namespace {

class Death : public PlayerScene {
protected:
    void SetUp() override {
        floor();
        make_player();
        player_hooks().death = [this](FPSPlayer& p) {
            // Writing down the fade at the moment of the call shows that the hook runs before the
            // screen starts to darken.
            events.push_back("death hook, fade " + std::to_string(p.fade_alpha));
        };
        player_hooks().per_frame = [this](FPSPlayer&) { ++frames_seen; };
        // Lets the player's start run before a test deals damage. The hooks are already set, so
        // this frame counts in frames_seen.
        run(1);
    }

    std::vector<std::string> events;
    int frames_seen = 0;
};

TEST_F(Death, RunsOnceBelowOneHitPointAndFadesToBlackOverTwoSeconds) {
    player->apply_damage(60.0f);
    player->apply_damage(39.5f);  // 0.5 left: below 1 is dead
    EXPECT_TRUE(player->dead);
    EXPECT_EQ(events, std::vector<std::string>{"death hook, fade 0.000000"});
    player->apply_damage(10.0f);
    EXPECT_FLOAT_EQ(player->hit_points, 0.5f) << "no damage once dead";

    // 60 frames are one second, half of the two-second fade, so alpha should be near 0.5.
    run(60);
    EXPECT_NEAR(player->fade_alpha, 0.5f, 0.02f);
    run(60);
    EXPECT_FLOAT_EQ(player->fade_alpha, 1.0f);
    run(60);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(engine.find("FPS Player"), body) << "no scene reload";
    // One frame from SetUp plus three runs of 60.
    EXPECT_EQ(frames_seen, 181) << "the per-frame hook runs on after death";
}

TEST_F(Death, AlsoStartsWhenHitPointsAreLoweredDirectly) {
    player->hit_points = 0.9f;  // as a hook might
    // No damage call is involved here, so the player has to notice the low value in its own frame
    // work.
    run(1);
    EXPECT_TRUE(player->dead);
    run(5);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Death, OneHitPointLeftIsAlive) {
    player->apply_damage(99.0f);
    run(1);
    EXPECT_FALSE(player->dead);
    EXPECT_TRUE(events.empty());
}

TEST_F(PlayerScene, WalkingIntoAPickUpReachesTheCollisionHookOnce) {
    floor();
    // The box spans z = 2.5 to 3.5. As a trigger it does not block the player, who may overlap it
    // for many frames, yet only one call is expected.
    engine::BoxCollider& medic = box("Medic Box", {0, 0.5f, 3}, {1, 1, 1});
    medic.is_trigger = true;
    medic.game_object().set_tag("MedicBox");
    make_player();
    // The hook holds a reference to this local, so no frame may run after the test body while the
    // hook is set.
    std::vector<std::string> touched;
    player_hooks().collision = [&](FPSPlayer& p, const engine::Collision& c) {
        EXPECT_EQ(&p, player);
        touched.push_back(c.game_object->tag());
    };
    engine.input().press(engine::Key::W);
    run(60);
    EXPECT_EQ(touched, std::vector<std::string>{"MedicBox"});
}

TEST_F(PlayerScene, StartSetsTheTimeScaleToOne) {
    make_player();
    // Switched off so that the easing cannot be what brings the scale back to 1.
    player->bullet_time = false;
    engine.set_time_scale(0.3f);
    run(1);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
}

TEST_F(PlayerScene, BulletTimeEasesBackToNormalSpeedInTheFramesItsRuleGives) {
    floor();
    make_player();
    run(1);
    const float start = 0.2f * kFrame;  // the kill camera's slow motion at 60 frames per second
    // Set after the first frame, because the player's start would put the scale back to 1.
    engine.set_time_scale(start);

    // The rule, iterated on its own: each frame's game time is the frame times the scale in
    // force at its start; the scale then moves up by 3 times that and snaps within 0.05.
    int expected = 0;
    // Each step multiplies the scale by 1 + 3/60 = 1.05, so going from 0.0033 to 0.95 takes about
    // 116 steps. A step from below 0.95 ends below 0.9975, so it cannot jump past the snap range,
    // and the exact comparison with 1 ends the loop.
    for (float scale = start; scale != 1.0f; ++expected) {
        scale += 3.0f * (kFrame * scale);
        if (std::abs(1.0f - scale) <= 0.05f)
            scale = 1.0f;
    }
    ASSERT_GT(expected, 100);

    int frames = 0;
    // The cap ends the loop if the scale never reaches 1; the frame count below then fails.
    while (engine.time().time_scale != 1.0f && frames < 1000) {
        run(1);
        ++frames;
    }
    EXPECT_EQ(frames, expected);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 1.0f);
}

TEST_F(PlayerScene, BulletTimeLeavesAPauseAndAnOptedOutPlayerAlone) {
    make_player();
    run(1);
    // A step in proportion to the scale adds nothing at 0, so a pause holds although bullet time
    // is on.
    engine.set_time_scale(0.0f);
    run(10);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.0f);

    player->bullet_time = false;
    engine.set_time_scale(0.2f);
    run(10);
    EXPECT_FLOAT_EQ(engine.time().time_scale, 0.2f);
}

}  // namespace
}  // namespace kw::framework::test

/*
 * Checks the Animation and Animator components on live objects, stepping the engine in frames of
 * 0.125 s. Most tests build an object, add clips whose curves name a target as "Component.field",
 * play a clip and read the driven field after a known number of frames. They cover blending, wrap
 * modes, holding, missing targets, destruction and copying, and the last one drives the Animator's
 * state machine. The step is a power of two, so many expected values are exact.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "animation_fixtures.hpp"
#include "platform/engine/core/log.hpp"

namespace kw::engine::testing {
namespace {

using AnimationComponent = AnimationScene;

// The field belongs to the curve just while the clip runs; before and after that, a value written
// by other code must stay.
TEST_F(AnimationComponent, CurveDrivesASiblingFieldOnlyWhileItsClipPlays) {
    GameObject& camera = engine.create_object("Camera");
    auto& kick = camera.add_component<Recoil>();
    auto& anim = camera.add_component<Animation>();
    anim.add_clip(clip("CameraSwitch", 0.5f, WrapMode::Once,
                       {curve("Recoil.amount", {{0, 0}, {0.25f, 1}, {0.5f, 0}})}));
    // 7 lies outside the curve's range of 0 to 1, so a stray write by the animation would show.
    kick.amount = 7.0f;
    frames(2);
    EXPECT_FLOAT_EQ(kick.amount, 7.0f);

    ASSERT_TRUE(anim.play("CameraSwitch"));
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        seen.push_back(kick.amount);
    }
    // The samples fall at 0.125, 0.25, 0.375 and 0.5 s. The fourth frame writes the curve's end
    // value and also ends the clip.
    EXPECT_THAT(seen, ::testing::ElementsAre(0.5f, 1.0f, 0.5f, 0.0f));
    EXPECT_FALSE(anim.is_playing());

    kick.amount = 7.0f;
    frames(2);
    EXPECT_FLOAT_EQ(kick.amount, 7.0f);
}

// Idle holds the field at 0 and Aim at 10, so the blended value is ten times Aim's weight and
// shows the fade directly.
TEST_F(AnimationComponent, CrossFadeBlendsCurvesAndLeavesTheNewClipAtItsNormalizedTime) {
    GameObject& soldier = engine.create_object("Soldier");
    auto& sway = soldier.add_component<Sway>();
    auto& anim = soldier.add_component<Animation>();
    anim.add_clip(clip("Idle", 1.0f, WrapMode::Loop, {curve("Sway.level", {{0, 0}, {1, 0}})}));
    anim.add_clip(clip("Aim", 2.0f, WrapMode::Loop, {curve("Sway.level", {{0, 10}, {2, 10}})}));
    anim.play("Idle");
    frames(1);

    ASSERT_TRUE(anim.cross_fade("Aim", 0.5f));
    frames(1);
    // One frame of a 0.5 s fade is 0.125 / 0.5 = 0.25, which gives Aim a quarter of the weight and
    // the field 2.5.
    EXPECT_NEAR(anim.state("Aim")->weight, 0.25f, 1e-5f);
    EXPECT_NEAR(anim.state("Idle")->weight, 0.75f, 1e-5f);
    EXPECT_NEAR(sway.level, 2.5f, 1e-4f);

    // Four frames complete the fade and stop Idle. Aim has then played 0.5 s of its 2 s, a
    // normalized time of 0.25.
    frames(3);
    EXPECT_FALSE(anim.is_playing("Idle"));
    EXPECT_TRUE(anim.is_playing("Aim"));
    EXPECT_NEAR(anim.state("Aim")->weight, 1.0f, 1e-5f);
    EXPECT_NEAR(anim.state("Aim")->normalized_time(), 0.25f, 1e-5f);
    EXPECT_NEAR(sway.level, 10.0f, 1e-4f);
}

// Setting the mode on the component changes the clips it holds at that moment. The value is
// remembered but not applied to clips added afterwards.
TEST_F(AnimationComponent, OneWrapModeForAllItsClipsAtOnceLeavesLaterClipsTheirOwn) {
    GameObject& soldier = engine.create_object("Soldier");
    auto& anim = soldier.add_component<Animation>();
    AnimationClipEntry idle = clip("idle", 0.5f, WrapMode::Once, {});
    // Idle and walk get layers of their own, and both must still be playing after the three play
    // calls.
    idle.layer = -1;
    AnimationClipEntry walk = clip("walk", 0.25f, WrapMode::Once, {});
    walk.layer = 1;
    anim.add_clip(idle);
    anim.add_clip(walk);
    anim.set_wrap_mode(WrapMode::Loop);
    anim.add_clip(clip("shoot", 0.25f, WrapMode::Once, {}));
    EXPECT_EQ(anim.wrap_mode(), WrapMode::Loop);

    for (const char* name : {"idle", "walk", "shoot"})
        anim.play(name);
    // Five frames are 0.625 s, longer than any of the three clips, so one that is still playing
    // must have looped.
    frames(5);
    EXPECT_TRUE(anim.is_playing("idle"));
    EXPECT_TRUE(anim.is_playing("walk"));
    EXPECT_FALSE(anim.is_playing("shoot")) << "added later, it keeps its own Once";
}

// Nothing moves while the game is stopped or the component is not live; it goes on afterwards.
TEST_F(AnimationComponent, AnimationAndAnimatorHoldWhileFrozenDisabledOrInactive) {
    // hold stops the animation in one particular way and release undoes it. Both receive the
    // engine and the object, since the time scale belongs to the engine and the other two ways to
    // the object.
    struct Case {
        const char* name;
        std::function<void(Engine&, GameObject&)> hold;
        std::function<void(Engine&, GameObject&)> release;
    };
    const Case cases[] = {
        {"time scale 0", [](Engine& e, GameObject&) { e.set_time_scale(0.0f); },
         [](Engine& e, GameObject&) { e.set_time_scale(1.0f); }},
        {"components disabled",
         [](Engine&, GameObject& o) {
             o.get_component<Animation>()->set_enabled(false);
             o.get_component<Animator>()->set_enabled(false);
         },
         [](Engine&, GameObject& o) {
             o.get_component<Animation>()->set_enabled(true);
             o.get_component<Animator>()->set_enabled(true);
         }},
        {"object inactive", [](Engine&, GameObject& o) { o.set_active(false); },
         [](Engine&, GameObject& o) { o.set_active(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = engine.create_object(c.name);
        auto& sway = o.add_component<Sway>();
        auto& anim = o.add_component<Animation>();
        anim.add_clip(
            clip("Breathe", 1.0f, WrapMode::Loop, {curve("Sway.level", {{0, 0}, {1, 1}})}));
        auto& animator = o.add_component<Animator>();
        // State and clip both last 1 s, so normalized time equals seconds and the same numbers
        // serve both components.
        animator.machine().add_state("Walk", 1.0f, true);
        anim.play("Breathe");
        frames(1);

        c.hold(engine, o);
        frames(3);
        // The three held frames add nothing: times and field stay at the single frame played
        // before.
        EXPECT_FLOAT_EQ(anim.state("Breathe")->time, 0.125f);
        EXPECT_FLOAT_EQ(sway.level, 0.125f);
        EXPECT_FLOAT_EQ(animator.machine().normalized_time(), 0.125f);

        c.release(engine, o);
        frames(1);
        // Play resumes where it stopped. Catching up on the held frames would give 0.625 instead
        // of 0.25.
        EXPECT_FLOAT_EQ(sway.level, 0.25f);
        EXPECT_FLOAT_EQ(animator.machine().normalized_time(), 0.25f);
        engine.destroy(o);
        // Gives the destruction a frame to take effect before the next case builds its own object.
        frames(1);
    }
}

// Two of the three curves have no target, for different reasons: Recoil is a known type that the
// object lacks, and Ghost is no known type. Each has its own message.
TEST_F(AnimationComponent, UnwritableTargetsLogOnceAndTheOthersAreStillDriven) {
    GameObject& o = engine.create_object("Rig");
    auto& sway = o.add_component<Sway>();
    auto& anim = o.add_component<Animation>();
    anim.add_clip(clip("Shake", 1.0f, WrapMode::Loop,
                       {curve("Recoil.amount", {{0, 3}}), curve("Ghost.value", {{0, 3}}),
                        curve("Sway.level", {{0, 0}, {1, 1}})}));
    LogCapture log;
    anim.play("Shake");
    // Four frames meet the same two problems four times, yet the log must hold each message once.
    // The good curve reaches 0.5 meanwhile.
    frames(4);
    EXPECT_FLOAT_EQ(sway.level, 0.5f);
    EXPECT_THAT(log.lines(),
                ::testing::UnorderedElementsAre(
                    "Animation on Rig: curve 'Recoil.amount': no Recoil on the object",
                    "Animation on Rig: curve target 'Ghost.value': no component type 'Ghost'"));

    // A component added later is found and driven from then on.
    auto& kick = o.add_component<Recoil>();
    // The earlier failure must not be remembered as final. The curve has a single key, so it
    // yields 3 whatever the clip's time is.
    frames(1);
    EXPECT_FLOAT_EQ(kick.amount, 3.0f);
}

// A curve whose component is missing would write a log line, as in the test above. Here the
// component is going away with its object, so the log must stay empty.
TEST_F(AnimationComponent, AnObjectBeingDestroyedIsNotAnimatedInItsLastFrame) {
    GameObject& o = engine.create_object("Soldier");
    o.add_component<Sway>();
    auto& anim = o.add_component<Animation>();
    anim.add_clip(clip("Fall", 1.0f, WrapMode::Loop, {curve("Sway.level", {{0, 0}, {1, 1}})}));
    anim.play("Fall");
    frames(2);
    LogCapture log;
    engine.destroy(o);
    frames(2);
    EXPECT_THAT(log.lines(), ::testing::IsEmpty()) << "its components are going, not missing";
}

// The original is destroyed right after the copy is made, so the copy can play only if it holds
// clips and state of its own.
TEST_F(AnimationComponent, SpawnedCopyCarriesTheClipsAndPlaysOnItsOwn) {
    GameObject& original = engine.create_object("Gun");
    original.add_component<Recoil>();
    auto& anim = original.add_component<Animation>();
    // Without automatic play, the explicit play call on the copy is what starts the clip.
    anim.play_automatically = false;
    anim.add_clip(
        clip("Fire", 0.5f, WrapMode::ClampForever, {curve("Recoil.amount", {{0, 0}, {0.5f, 4}})}));

    GameObject& copy = engine.spawn(original, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    engine.destroy(original);
    auto* copy_anim = copy.get_component<Animation>();
    ASSERT_NE(copy_anim, nullptr);
    ASSERT_TRUE(copy_anim->play("Fire"));
    // Six frames are 0.75 s, past the clip's 0.5 s. ClampForever holds the last key's 4 and still
    // counts as playing, where Once would have ended.
    frames(6);
    EXPECT_FLOAT_EQ(copy.get_component<Recoil>()->amount, 4.0f);
    EXPECT_TRUE(copy_anim->is_playing("Fire"));
}

TEST_F(AnimationComponent, AnimatorBooleansStartTransitionsAndCrossFadeGoesThroughTheComponent) {
    GameObject& o = engine.create_object("Soldier");
    auto& animator = o.add_component<Animator>();
    animator.machine().add_state("Idle", 1.0f, true);
    animator.machine().add_state("Run", 0.5f, true);
    // The transition starts when "moving" is true and lasts half of Run's 0.5 s, which is two
    // frames.
    animator.machine().add_transition("Idle", "Run", "moving", true, 0.5f);
    frames(1);
    EXPECT_EQ(animator.current_state(), "Idle");
    EXPECT_FALSE(animator.get_bool("moving"));

    animator.set_bool("moving", true);
    EXPECT_TRUE(animator.get_bool("moving"));
    frames(1);
    EXPECT_TRUE(animator.machine().is_in_transition());
    EXPECT_EQ(animator.machine().next_state(), "Run");
    frames(1);  // 0.25 s: half of Run's length
    EXPECT_EQ(animator.current_state(), "Run");
    EXPECT_FALSE(animator.machine().is_in_transition());

    // Cleared first, so that the transition to Run does not start again once Idle is current.
    animator.set_bool("moving", false);
    // With a fade of 0 the state changes at once, before a frame has run. It starts at normalized
    // time 0.5, and one frame of the 1 s state brings it to 0.625.
    ASSERT_TRUE(animator.cross_fade("Idle", 0.0f, -1, 0.5f));
    EXPECT_EQ(animator.current_state(), "Idle");
    frames(1);
    EXPECT_FLOAT_EQ(animator.machine().normalized_time(), 0.625f);
    // A state name that the machine does not have is refused with false.
    EXPECT_FALSE(animator.cross_fade("Crawl", 0.1f));
}

}  // namespace
}  // namespace kw::engine::testing

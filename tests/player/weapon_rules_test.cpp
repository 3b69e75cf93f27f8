/*
 * Tests when a weapon switch may start, how long it blocks further input and what it changes in
 * the weapons, the sights, the zoom and a running reload. Most tests build a rig, wait for the
 * start-up switch to end, set flags straight on the components and then tap a key or start the
 * switch routine themselves. A started switch is recognised from outside by the camera clip and by
 * one additional one-shot sound. Tests that loop over cases share one engine, so each round loads
 * an empty scene and clears the slot list before building again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rig_fixture.hpp"

namespace kw::player::testing {
namespace {

using engine::Key;

class WeaponRules : public PlayerRigTest {
protected:
    // Counts the one-shot sounds on the player body. build() puts no audio source there, so a
    // missing one is a normal state and counts as zero sounds.
    std::size_t sounds() const {
        auto* change = body->get_component<engine::AudioSourceComponent>();
        return change == nullptr ? 0u : change->one_shots().size();
    }
    // Taps the next-weapon key and tells whether a switch started.
    bool next_starts_a_switch() {
        // The count is taken before the tap, since earlier switches may have left sounds in the
        // list. Both signs are required: the clip must be playing and exactly one sound must have
        // been added.
        const std::size_t before = sounds();
        tap({Key::Tab});
        return camera_clips->is_playing("CameraSwitch") && sounds() == before + 1;
    }
};

TEST_F(WeaponRules, EachInputGateKeepsTheNextWeaponRequestOut) {
    // `set` runs after the rig has settled and puts one obstacle in place; `opens` tells whether
    // the key should still start a switch.
    struct Case {
        const char* name;
        std::function<void()> set;
        bool opens;
    };
    const Case cases[] = {
        {"nothing in the way", [] {}, true},
        {"sprinting in the air",
         [this] {
             // Only the combination blocks. The two cases that follow set one of these flags each
             // and expect the switch to start.
             walker->grounded = false;
             walker->sprint_active = true;
         },
         false},
        {"in the air without sprinting", [this] { walker->grounded = false; }, true},
        {"sprinting on the ground", [this] { walker->sprint_active = true; }, true},
        {"shooting",
         [this] {
             // The button stays down through the tap; the loop releases it afterwards for every
             // case.
             slot_weapon(1).auto_fire = true;
             engine.input().press_mouse(engine::MouseButton::Left);
         },
         false},
        {"holding an object", [this] { walker->holding_object = true; }, false},
        {"switching",
         [this] {
             // Setting the start time to now opens the switching window without a real switch. One
             // frame then runs so that the state derived from this time is up to date before the
             // key is tapped.
             weapons->switchTime = static_cast<float>(engine.time().time);
             frames(1);
         },
         false},
        {"sprint-switching",
         [this] {
             weapons->sprintSwitchTime = static_cast<float>(engine.time().time);
             frames(1);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.load_scene_now(player_fixture("empty.json"));
        // build() appends to this list, so leftovers from the previous case would shift every
        // index.
        order.clear();
        // Slot 0 is unowned and slot 1 is current, so the only other weapon the next-weapon key
        // can reach is slot 2.
        build({{false}, {true}, {true}}, 1);
        settle();
        c.set();
        // The sprint flags are the movement's; it is disabled here, so they stay as set.
        EXPECT_EQ(next_starts_a_switch(), c.opens);
        // The engine and its input outlive the case, and a button left down by the shooting case
        // would block all later ones.
        engine.input().release_mouse(engine::MouseButton::Left);
        // Gives a started switch 15 more frames to reach slot 2 before the index is read.
        seconds(0.3);
        EXPECT_EQ(weapons->currentWeapon, c.opens ? 2 : 1);
    }
}

// Each window is checked just before and just after its end. For the switch, the tap's own frame
// plus 0.84 s makes 0.86 s, still inside 0.87, and 0.04 s more makes 0.90 s. For the sprint
// window, 0.42 s is inside 0.44 and 0.46 s is outside.
TEST_F(WeaponRules, TheSwitchAndSprintWindowsLastPointEightSevenAndPointFourFourSeconds) {
    build({{false}, {true}, {true}}, 1);
    settle();
    tap({Key::Tab});
    // The switch time is the frame's start (now − dt): 0.87 s from there.
    seconds(0.84);
    EXPECT_TRUE(weapons->isSwitching);
    seconds(0.04);
    EXPECT_FALSE(weapons->isSwitching);

    weapons->sprintSwitchTime = static_cast<float>(engine.time().time);
    seconds(0.42);
    EXPECT_TRUE(weapons->sprintSwitching);
    seconds(0.04);
    EXPECT_FALSE(weapons->sprintSwitching);
}

TEST_F(WeaponRules, ARefusedSwitchChangesNothing) {
    struct Case {
        const char* name;
        int index;
        bool hide;
    };
    const Case cases[] = {{"unowned slot", 2, false}, {"weapon hidden", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.load_scene_now(player_fixture("empty.json"));
        order.clear();
        // Slots 1 and 3 are owned. Slot 2 is thus refused for lack of ownership, while slot 3
        // could be selected and is refused only because the weapon is hidden.
        build({{false}, {true}, {false}, {true}}, 1);
        settle();
        walker->hide_weapon = c.hide;
        player->zoomed = true;
        const std::size_t before = sounds();
        // Starts the routine directly and so bypasses the key handling and its gates; what is
        // tested is the refusal inside select_weapon().
        weapons->start_routine(weapons->select_weapon(c.index));
        // Longer than a successful switch needs to change the slot, so an unchanged index means a
        // refusal and not a delay.
        seconds(0.5);
        EXPECT_EQ(weapons->currentWeapon, 1);
        EXPECT_TRUE(slot_object(1).active_self());
        EXPECT_FALSE(weapons->isSwitching);
        EXPECT_EQ(sounds(), before);
        EXPECT_FALSE(camera_clips->is_playing("CameraSwitch"));
        EXPECT_TRUE(player->zoomed) << "the refusal comes before the zoom is cleared";
    }
}

TEST_F(WeaponRules, PressingTheCurrentSlotDoesNothingAtAll) {
    build({{false}, {true}, {true}}, 1);
    settle();
    const std::size_t before = sounds();
    // Slot 1 is already current, so this key asks for the weapon in hand.
    tap({Key::Num1});
    EXPECT_EQ(sounds(), before);
    EXPECT_FALSE(camera_clips->is_playing("CameraSwitch"));
    EXPECT_FALSE(weapons->isSwitching);
    tap({Key::Num2});
    EXPECT_TRUE(weapons->isSwitching) << "a block after the no-op would hide this switch";
}

// All three slots start out owned, so an unowned slot 0 after settling can only be the work of the
// start-up switch.
TEST_F(WeaponRules, StartUpNumbersTheSlotsAndASwitchClearsSlotZeroTheZoomAndTheReload) {
    build({{true}, {true}, {true}}, 1);
    frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(slot_weapon(i).weapon_number, i) << "weapon number = slot index";
    settle();
    EXPECT_FALSE(slot_weapon(0).have_weapon) << "the start-up switch to slot 1 cleared slot 0";

    // An empty magazine with spare ammunition lets reload() start. The two assertions stop the
    // test if it does not, since the later check for a stopped reload would then pass for no
    // reason.
    slot_weapon(1).bullets_left = 0;
    slot_weapon(1).ammo = 10;
    ASSERT_TRUE(slot_weapon(1).reload());
    ASSERT_TRUE(slot_weapon(1).reloading());
    player->zoomed = true;
    tap({Key::Tab});
    EXPECT_FALSE(player->zoomed);
    EXPECT_FALSE(slot_weapon(1).reloading()) << "the \"Reload\" routine is stopped";
}

// The first switch leaves slot 1, whose melee delay is set to 0.3, and lowers the sights by 1.2.
// The second leaves slot 2, whose delay is untouched, and lowers them by only 0.4.
TEST_F(WeaponRules, LoweringDepthFollowsTheMeleeDelayAndARunningPlayerStaysLowered) {
    build({{false}, {true}, {true}}, 1);
    settle();
    slot_weapon(1).melee_swing_delay = 0.3f;
    tap({Key::Tab});
    EXPECT_FLOAT_EQ(sights->switch_move, -1.2f);
    finish_switch();

    // Running: the outgoing clip jumps to its lowered end and the new one stays lowered.
    walker->can_run = true;
    // Slot 2 is current after the first switch and slot 0 is unowned, so the next weapon wraps
    // round to slot 1. The full second waited before this is needed because the 0.87 s switching
    // window would otherwise swallow the key.
    tap({Key::Tab});
    engine::ClipState* lowered =
        slot_object(2).get_component<engine::Animation>()->state("RifleSprinting");
    // Set to its end (a walking player's starts at 0); it then runs one frame at its speed.
    EXPECT_GT(lowered->normalized_time(), 0.9f);
    EXPECT_FLOAT_EQ(sights->switch_move, -0.4f);
    seconds(0.25);
    engine::ClipState* raised =
        slot_object(1).get_component<engine::Animation>()->state("RifleSprinting");
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_GT(raised->speed, 0.0f) << "+1.5 keeps it lowered while running";
    // Slot 2 has been put away by now, and its x position must match that of the weapon root.
    EXPECT_NEAR(slot_object(2).transform().position().x, root->transform().position().x, 1e-5f);
    EXPECT_TRUE(slot_weapon(2).sprint_state) << "a parked slot is marked lowered";
}

// The test never calls pause or resume on the source. It changes only the time scale and expects
// the rig to do both.
TEST_F(WeaponRules, TheSecondAudioSourceResumesWhereItPausedWithoutHelp) {
    build({{false}, {true}}, 1);
    second_source->clip = audio.clips().find("breath");
    second_source->loop = true;
    second_source->play();
    // Ten frames play about 0.2 s of the clip. A restart would put the position near zero, clearly
    // below the paused value, so the last comparison can tell the two apart.
    frames(10);
    engine.set_time_scale(0.0f);
    // Frames keep running while the time scale is zero, which gives the rig the chance to notice
    // the stop and pause the source.
    frames(3);
    ASSERT_TRUE(second_source->is_paused());
    const float paused_at = second_source->time();
    engine.set_time_scale(1.0f);
    frames(1);
    EXPECT_TRUE(second_source->is_playing());
    EXPECT_FALSE(second_source->is_paused());
    EXPECT_GE(second_source->time(), paused_at) << "resumed, not restarted";
}

}  // namespace
}  // namespace kw::player::testing

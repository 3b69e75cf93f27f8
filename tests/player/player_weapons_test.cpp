/*
 * Drives the weapon slots of a small rig by keys, wheel steps and direct calls, then checks which
 * slot is in hand, what the sights, camera and player point at, and what was thrown into the
 * scene. Each test sets up slots and a starting slot with build(); those that ask for a switch
 * after start-up call settle() first. A switch spreads over many frames, so the state right after
 * tap() is its first step and the state after finish_switch() its outcome. Slot 0 is the empty
 * hands and slot 1 the backup weapon. Cycling, numbers, drops and throws run from tables of cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/engine/ui/slider.hpp"
#include "rig_fixture.hpp"

namespace kw::player::testing {
namespace {

using engine::Key;

TEST_F(PlayerRigTest, SettlingWindowIgnoresInputAndSkipsSoundAndWaitButRefreshesFlags) {
    build({{false}, {true}, {true}, {true}}, 1);
    frames(1);
    // The start-up switch ends at once: no 0.2 s wait, no sound, no camera clip.
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_TRUE(slot_object(1).active_self());
    EXPECT_FALSE(slot_object(2).active_self());
    // The new weapon is already in hand after this frame, but the flag is still up; it falls
    // later, as time passes.
    EXPECT_TRUE(weapons->isSwitching);
    EXPECT_EQ(player->current_weapon.get(), &slot_weapon(1));
    EXPECT_EQ(kick->gun.get(), &slot_object(1));
    EXPECT_FALSE(camera_clips->is_playing("CameraSwitch"));
    EXPECT_FLOAT_EQ(sights->switch_move, 0.0f);

    seconds(1.0);
    EXPECT_FALSE(weapons->isSwitching);  // refreshed inside the window
    // Stamped with the present time, the sprint switch counts as running on the next frame and has
    // lapsed half a second later. The flags thus follow the clock even while requests are dropped.
    weapons->sprintSwitchTime = static_cast<float>(engine.time().time);
    tap({Key::Tab});
    EXPECT_TRUE(weapons->sprintSwitching);
    tap({Key::Num3});
    // A third way to ask for a weapon, beside Tab and the number key. None of the three may move
    // the rig off slot 1.
    input->select_next_press = true;
    frames(1);
    seconds(0.5);
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_FALSE(weapons->sprintSwitching);

    // Every source of the body is the one PlayerWeapons added; nothing was played on it.
    auto* change = body->get_component<engine::AudioSourceComponent>();
    ASSERT_NE(change, nullptr);
    EXPECT_FLOAT_EQ(change->spatial_blend, 0.0f);
    EXPECT_TRUE(change->one_shots().empty());
}

TEST_F(PlayerRigTest, SwitchLowersWaitsAndRaisesTheNewWeapon) {
    // Slot 2 has a second flag set and is raised with the pistol clip below, while slot 1 is
    // lowered with the rifle clip.
    build({{false}, {true}, {true, true}}, 1);
    settle();
    tap({Key::Tab});
    // First step: sound, camera clip, lowering; the old weapon is still in hand.
    auto* change = body->get_component<engine::AudioSourceComponent>();
    EXPECT_EQ(change->one_shots().size(), 1u);
    EXPECT_TRUE(camera_clips->is_playing("CameraSwitch"));
    // The sights are shifted for as long as the old weapon goes down, and return to 0 once the new
    // one is in hand.
    EXPECT_FLOAT_EQ(sights->switch_move, -0.4f);
    EXPECT_TRUE(slot_object(1).get_component<engine::Animation>()->is_playing("RifleSprinting"));
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_TRUE(weapons->isSwitching);

    // Just past the 0.2 s wait between lowering the old weapon and taking the new one.
    seconds(0.25);
    EXPECT_EQ(weapons->currentWeapon, 2);
    EXPECT_TRUE(slot_object(2).active_self());
    EXPECT_FALSE(slot_object(1).active_self());
    EXPECT_TRUE(slot_weapon(1).sprint_state);
    EXPECT_FLOAT_EQ(sights->switch_move, 0.0f);
    // Sights, player and camera kick each hold their own reference to the gun. All have to move in
    // the same step, or one of them would go on working with the inactive weapon.
    EXPECT_EQ(sights->gun.get(), &slot_weapon(2));
    EXPECT_EQ(sights->gun_obj.get(), &slot_object(2));
    EXPECT_EQ(player->current_weapon.get(), &slot_weapon(2));
    EXPECT_EQ(weapons->current_weapon(), &slot_weapon(2));
    EXPECT_EQ(kick->gun.get(), &slot_object(2));
    // The pistol clip raises it by playing backwards.
    engine::ClipState* raise =
        slot_object(2).get_component<engine::Animation>()->state("PistolSprinting");
    EXPECT_LT(raise->speed, 0.0f);
    // Raising the new weapon is still part of the switch; the flag falls within the next 0.7 s.
    EXPECT_TRUE(weapons->isSwitching);
    seconds(0.7);
    EXPECT_FALSE(weapons->isSwitching);
}

TEST_F(PlayerRigTest, SwitchDuringAReloadRestoresTheNeutralPose) {
    build({{false}, {true}, {true}}, 1);
    settle();
    slot_weapon(1).bullets_to_reload = 1;  // shell by shell
    slot_weapon(1).bullets_reloaded = 3;
    sights->reloading = true;
    tap({Key::Tab});
    // Looked up on slot 1, the weapon being put away: the reload is broken off in the first step
    // of the switch, while that weapon is still in hand. The count of 3 goes back to 0 and the
    // sights stop reloading.
    engine::ClipState* neutral =
        slot_object(1).get_component<engine::Animation>()->state("Neutral");
    EXPECT_FLOAT_EQ(neutral->speed, 1.5f);
    EXPECT_EQ(slot_weapon(1).bullets_reloaded, 0);
    EXPECT_FALSE(sights->reloading);
}

// The ways to ask for another weapon: Tab, the left bracket, one wheel step down, or a direct call
// of Change().
enum class Request { Next, Previous, Wheel, Change };

// One row of the table. With slots 1 and 3 owned and slot 1 in hand, Next skips slot 2 and expects
// 3.
struct CycleCase {
    const char* name;
    std::vector<bool> owned;  // slots 0..n-1
    int start;
    Request request;
    int expected;
};

class CycleTest : public PlayerRigTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTest, SelectsTheExpectedSlot) {
    const CycleCase& c = GetParam();
    std::vector<Slot> slots;
    for (bool o : c.owned)
        slots.push_back({o});
    build(slots, c.start);
    settle();
    switch (c.request) {
        case Request::Next:
            tap({Key::Tab});
            break;
        case Request::Previous:
            tap({Key::LeftBracket});
            break;
        case Request::Wheel:
            engine.input().add_wheel(-1.0f);
            frames(1);
            break;
        case Request::Change:
            weapons->Change();
            break;
    }
    // Also run where no switch is expected, so that a wrong one would have time to show.
    finish_switch();
    EXPECT_EQ(weapons->currentWeapon, c.expected) << c.name;
}

// Where one weapon is owned, the expected slot is the starting one. Change from slot 2 gives 1
// because slot 3 is not owned in that row. The names become part of the test names, so they must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cycling, CycleTest,
    ::testing::Values(
        CycleCase{
            "next_to_the_following_owned_slot", {false, true, false, true}, 1, Request::Next, 3},
        CycleCase{"next_from_the_last_slot_wraps_past_unowned_slot_0",
                  {false, true, true, true},
                  3,
                  Request::Next,
                  1},
        CycleCase{"previous_from_1_wraps_when_slot_0_is_not_owned",
                  {false, true, true, true},
                  1,
                  Request::Previous,
                  3},
        CycleCase{"previous_from_2_with_1_unowned_wraps_to_the_highest",
                  {false, false, true, true},
                  2,
                  Request::Previous,
                  3},
        CycleCase{"wheel_down_is_previous", {false, true, true, false}, 2, Request::Wheel, 1},
        CycleCase{
            "single_weapon_next_does_nothing", {false, false, true, false}, 2, Request::Next, 2},
        CycleCase{"single_weapon_previous_does_nothing",
                  {false, false, true, false},
                  2,
                  Request::Previous,
                  2},
        CycleCase{"single_weapon_change_does_nothing",
                  {false, false, true, false},
                  2,
                  Request::Change,
                  2},
        CycleCase{"change_takes_the_highest_other_owned_slot",
                  {false, true, true, false},
                  2,
                  Request::Change,
                  1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PlayerRigTest, HolsteredPreviousAndNextCycleOnlyAmongWeapons) {
    build({{false}, {true}, {true}, {true}}, 2);
    settle();
    EXPECT_FALSE(slot_weapon(0).have_weapon);
    // The number key reaches slot 0 although it is not owned; the cycling keys pass over it in
    // that state.
    tap({Key::Num0});
    finish_switch();
    EXPECT_EQ(weapons->currentWeapon, 0);
    tap({Key::LeftBracket});
    finish_switch();
    EXPECT_EQ(weapons->currentWeapon, 3);  // from 0: the highest owned slot
    // Slot 3 is the last, so Next wraps round and goes by slot 0 to the first weapon.
    tap({Key::Tab});
    finish_switch();
    EXPECT_EQ(weapons->currentWeapon, 1);  // slot 0 is no longer owned
}

TEST_F(PlayerRigTest, NextResetsTheZoomSliderExceptFromTheLastSlot) {
    for (int start : {1, 3}) {
        SCOPED_TRACE(start);
        // The rig is built twice within one test, so the scene and the slot list of the first
        // round have to go before the second.
        engine.load_scene_now(player_fixture("empty.json"));
        order.clear();
        build({{false}, {true}, {true}, {true}}, start);
        engine::GameObject& ui = engine.create_object("Zoom");
        auto& slider = ui.add_component<engine::Slider>();
        slot_weapon(start).zoom_slider = &slider;
        settle();
        // Set after settling, so that a change seen below comes from the Tab press.
        slider.value = 0.7f;
        tap({Key::Tab});
        // Read in the first step of the switch, with the old weapon still in hand. From slot 1 the
        // slider drops from 0.7 to 0; from slot 3, where Next wraps round to 1, it keeps 0.7.
        EXPECT_FLOAT_EQ(slider.value, start == 3 ? 0.7f : 0.0f);
        finish_switch();
        EXPECT_EQ(weapons->currentWeapon, start == 3 ? 1 : 2);
    }
}

struct NumberCase {
    const char* name;
    std::vector<Key> keys;
    int expected;
};

class NumberTest : public PlayerRigTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberTest, SelectsTheExpectedSlot) {
    const NumberCase& c = GetParam();
    build({{false}, {true}, {true}, {true}}, 1);  // slots 0..3
    settle();
    // All keys go down before the one frame runs, so they arrive together and one has to win.
    for (Key k : c.keys)
        engine.input().press(k);
    frames(1);
    finish_switch();
    EXPECT_EQ(weapons->currentWeapon, c.expected) << c.name;
}

// The rig ends at slot 3, so key 5 has no slot: alone it leaves slot 1 in hand, and with 3 pressed
// as well slot 3 is taken. Key 0 wins over 2.
INSTANTIATE_TEST_SUITE_P(
    Numbered, NumberTest,
    ::testing::Values(NumberCase{"two_and_five_in_one_frame_take_two", {Key::Num5, Key::Num2}, 2},
                      NumberCase{"five_beyond_the_last_slot_selects_nothing", {Key::Num5}, 1},
                      NumberCase{"five_falls_through_to_three", {Key::Num5, Key::Num3}, 3},
                      NumberCase{"holster_takes_slot_zero", {Key::Num0, Key::Num2}, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PlayerRigTest, PressingTheCurrentSlotStartsNoSwitch) {
    build({{false}, {true}, {true}}, 1);
    settle();
    tap({Key::Num1});
    // A switch raises this flag in its first frame, so the single frame of the tap is enough to
    // tell.
    EXPECT_FALSE(weapons->isSwitching);
}

struct DropCase {
    const char* name;
    std::vector<bool> owned;
    int start;
    // Copied to drop_will_dupe of the weapon in hand; when set, the drop is refused and the weapon
    // kept.
    bool dupe;
    bool dropped;  // the slot in hand is no longer owned
    int expected;  // slot in hand afterwards
};

class DropTest : public PlayerRigTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, DropRequest) {
    const DropCase& c = GetParam();
    std::vector<Slot> slots;
    for (bool o : c.owned)
        slots.push_back({o});
    build(slots, c.start);
    settle();
    slot_weapon(c.start).drop_will_dupe = c.dupe;
    tap({Key::G});
    finish_switch();
    EXPECT_EQ(slot_weapon(c.start).have_weapon, !c.dropped) << c.name;
    // Counts the thrown copies: a refused drop must leave none behind, not merely keep the weapon.
    EXPECT_EQ(drops_in_scene(), c.dropped ? 1 : 0) << c.name;
    EXPECT_EQ(weapons->currentWeapon, c.expected) << c.name;
}

// With slots 1 to 3 owned, dropping slot 3 would wrap to 1, but that is the backup, so slot 2 is
// taken. With slots 1 and 2 owned, dropping 2 leaves just the backup, which is then used. With
// neither left, slot 0 comes up.
INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    ::testing::Values(
        DropCase{"backup_is_never_dropped", {false, true, true}, 1, false, false, 1},
        DropCase{"empty_hands_are_never_dropped", {true, true, true}, 0, false, false, 0},
        DropCase{"a_duplicating_drop_is_refused", {false, true, true}, 2, true, false, 2},
        DropCase{
            "next_after_a_drop_skips_the_backup", {false, true, true, true}, 3, false, true, 2},
        DropCase{"dropping_the_last_counted_weapon_takes_the_backup",
                 {false, true, true},
                 2,
                 false,
                 true,
                 1},
        DropCase{"without_a_backup_the_hands_are_empty", {false, false, true}, 2, false, true, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(PlayerRigTest, DeathDropThrowsEvenTheBackupOnceAndEmptiesTheHands) {
    build({{false}, {true}, {true}}, 1);
    // A flash that is showing at the moment of death; the drop has to switch its renderer off.
    engine::GameObject& flash = engine.create_object("Flash", &slot_object(1));
    auto& flash_renderer = flash.add_component<engine::ShapeRenderer>();
    slot_weapon(1).muzzle_flash = &flash;
    settle();
    EXPECT_FALSE(slot_weapon(1).droppable);
    EXPECT_EQ(weapons->totalWeapons, 1);  // the backup does not count
    // No key is pressed: running out of hit points is enough to start the drop.
    player->hit_points = 0.0f;
    finish_switch();
    EXPECT_FALSE(slot_weapon(1).have_weapon);
    // The backup cannot be dropped in life; death lifts that bar, and the flag shows it.
    EXPECT_TRUE(slot_weapon(1).droppable);
    EXPECT_FALSE(flash_renderer.enabled());
    // Slot 2 is still owned, yet it is not drawn: after death the hands stay empty.
    EXPECT_EQ(weapons->currentWeapon, 0);
    EXPECT_EQ(drops_in_scene(), 1);
    // The hit points are still 0 here, so a drop that repeated for as long as the player is dead
    // would leave a second copy.
    finish_switch();
    EXPECT_EQ(drops_in_scene(), 1);  // once
    EXPECT_TRUE(slot_weapon(2).have_weapon);
}

// The strength is the expected forward speed of the thrown copy, which equals the impulse because
// the mass is 1 kg.
struct ThrowCase {
    bool dead;
    float forward;
    float strength;
};

class ThrowTest : public PlayerRigTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, ThrowStrengthFollowsTheMovement) {
    const ThrowCase& c = GetParam();
    // Starts on slot 2, since a living player cannot drop the backup in slot 1.
    build({{false}, {true}, {true}, {true}}, 2);
    settle();
    // Written straight to the walker instead of holding a movement key, so the body need not move
    // for the throw to see the input.
    walker->forward_input = c.forward;
    if (c.dead)
        player->hit_points = 0.0f;
    else
        engine.input().press(Key::G);
    frames(1);
    engine::GameObject* copy = engine.find("Drop_Test");
    ASSERT_NE(copy, nullptr);
    auto* rb = copy->get_component<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr);
    // Thrown along the body's forward (+Z), mass 1 kg, no gravity.
    EXPECT_NEAR(rb->velocity().z, c.strength, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);
    // How fast or about which axis it tumbles is left open; it must just not fly without spin.
    EXPECT_GT(glm::length(rb->angular_velocity()), 0.0f);
}

// Alive, the throw is 4 standing, 8 moving forward and 2 moving back. Dead, it is 2, or 4 when
// moving forward; moving back does not weaken it further.
INSTANTIATE_TEST_SUITE_P(Strengths, ThrowTest,
                         ::testing::Values(ThrowCase{false, 1.0f, 8.0f},
                                           ThrowCase{false, -1.0f, 2.0f},
                                           ThrowCase{false, 0.0f, 4.0f},
                                           ThrowCase{true, 1.0f, 4.0f}, ThrowCase{true, 0.0f, 2.0f},
                                           ThrowCase{true, -1.0f, 2.0f}));

TEST_F(PlayerRigTest, SecondAudioSourcePausesOnceAndResumesOnce) {
    build({{false}, {true}}, 1);
    second_source->clip = audio.clips().find("breath");
    second_source->loop = true;
    second_source->play();
    // Lets the clip advance past its start, so that the time check after resuming can tell a
    // resume from a restart.
    frames(5);
    const float before = second_source->time();
    engine.set_time_scale(0.0f);
    frames(1);
    EXPECT_TRUE(second_source->is_paused());
    // Someone else's unpause while stopped is not fought frame after frame.
    second_source->unpause();
    // The pause is applied when time stops, not on each stopped frame, so a source started again
    // by other code keeps playing.
    frames(3);
    EXPECT_FALSE(second_source->is_paused());
    engine.set_time_scale(1.0f);
    frames(1);
    EXPECT_TRUE(second_source->is_playing());
    EXPECT_GE(second_source->time(), before);  // resumed, not restarted

    // A source that was not playing when the game paused is not started on resume.
    second_source->stop();
    // The source is stopped before time is, so this pause finds nothing playing and the resume has
    // nothing to bring back.
    engine.set_time_scale(0.0f);
    frames(2);
    engine.set_time_scale(1.0f);
    frames(2);
    EXPECT_FALSE(second_source->is_playing());
}

}  // namespace
}  // namespace kw::player::testing

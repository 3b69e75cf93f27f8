/*
 * Checks the names and labels of controls, rebinding with its conflicts, and how held controls,
 * the stick and the mouse become actions and axes. Input keeps press and release edges until
 * end_frame, so the tests read an edge before that call and the held state after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/bindings.hpp"
#include "platform/engine/core/input.hpp"

namespace kw::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(BindingsTest, EveryControlAndActionNameReadsBack) {
    // The list is built by counting up to each Count, so a newly added key or button is tested
    // without a change here.
    std::vector<Control> all;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        all.push_back(Control::of(static_cast<Key>(k)));
    for (int b = 0; b < static_cast<int>(MouseButton::Count); ++b)
        all.push_back(Control::of(static_cast<MouseButton>(b)));
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        all.push_back(Control::of(static_cast<PadButton>(b)));
    for (const Control& c : all) {
        EXPECT_EQ(Control::from_name(c.name()), c) << c.name();
        EXPECT_FALSE(c.label().empty()) << c.name();
    }
    // Casting the index works only while the actions are numbered from 0 without gaps.
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const auto a = static_cast<Action>(i);
        EXPECT_EQ(action_from_name(action_info(a).name), a);
        // The defaults of one group never clash: a fresh install shows no conflict.
        EXPECT_THAT(Bindings().conflicts(a), IsEmpty()) << action_info(a).name;
    }
    EXPECT_EQ(Control::from_name("return"), Control::of(Key::Enter));  // key aliases too
    EXPECT_EQ(Control::from_name("MouseSide"), std::nullopt);
    EXPECT_EQ(action_from_name("Teleport"), std::nullopt);
}

TEST(BindingsTest, LabelsReadAsOnTheKeyboardAndPad) {
    struct Case {
        Control control;
        const char* label;
    };
    const Case cases[] = {
        {Control::of(Key::Num1), "1"},
        {Control::of(Key::LeftShift), "Left Shift"},
        {Control::of(Key::RightBracket), "]"},
        {Control::of(Key::Keypad8), "Keypad 8"},
        {Control::of(MouseButton::Left), "Left mouse"},
        {Control::of(PadButton::Y), "Y"},
        {Control::of(PadButton::RightTrigger), "RT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control.label(), c.label);
}

TEST(BindingsTest, ARebindingMovesTheActionAndShowsItsConflict) {
    Input in;
    Bindings b;
    // The doubled R is stored once. R is also the default for Reload, so the conflict shows from
    // both sides.
    b.set(Action::Fire, {Control::of(Key::R), Control::of(Key::R)});
    EXPECT_THAT(b.controls(Action::Fire), ElementsAre(Control::of(Key::R)));
    EXPECT_THAT(b.conflicts(Action::Fire), ElementsAre(Action::Reload));
    EXPECT_THAT(b.conflicts(Action::Reload), ElementsAre(Action::Fire));
    EXPECT_FALSE(b.is_default(Action::Fire));
    in.set_bindings(b);

    in.press_mouse(MouseButton::Left);
    EXPECT_FALSE(in.action_down(Action::Fire)) << "the old control no longer fires";
    in.press(Key::R);
    EXPECT_TRUE(in.action_down(Action::Fire));
    EXPECT_TRUE(in.action_down(Action::Reload));  // a conflict does both
    // Ending the frame clears the press edge but not the held state, so the action goes on without
    // starting again.
    in.end_frame();
    EXPECT_TRUE(in.action(Action::Fire));
    EXPECT_FALSE(in.action_down(Action::Fire));
    in.release(Key::R);
    EXPECT_TRUE(in.action_up(Action::Fire));

    b.reset_all();
    EXPECT_EQ(b, Bindings());
    // The flag chooses between the pad control and the one for keyboard and mouse. Prone has no
    // default on the pad, so asking for it gives nothing.
    EXPECT_EQ(b.first(Action::Fire, true), Control::of(PadButton::RightTrigger));
    EXPECT_EQ(b.first(Action::Fire, false), Control::of(MouseButton::Left));
    EXPECT_EQ(b.first(Action::Prone, true), std::nullopt);
}

TEST(BindingsTest, TheMoveAxesFollowTheMoveBindingsAndTheStick) {
    Input in;
    Bindings b;
    b.set(Action::MoveForward, {Control::of(Key::I)});
    in.set_bindings(b);
    in.press(Key::W);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
    in.press(Key::I);
    EXPECT_EQ(in.axis("Vertical"), 1.0f);
    // Key and stick are added and then limited: 1 + 0.5 stays 1 for Vertical, while Horizontal
    // further down becomes -0.4 + 1 = 0.6 once D is held.
    in.set_move_stick({-0.4f, 0.5f});
    EXPECT_EQ(in.axis("Vertical"), 1.0f) << "held within -1 .. 1";
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.4f);
    in.press(Key::D);
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.6f);
    in.end_frame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.6f) << "the stick is held until it moves";
    // Also centres the stick, which end_frame leaves as it was.
    in.release_all();
    EXPECT_EQ(in.axis("Horizontal"), 0.0f);
    EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

TEST(BindingsTest, TheLookRateTurnsByTheFramesRealSeconds) {
    Input in;
    // The rate is per second and is added to the mouse motion: 30 x 0.5 + 1 = 16 across, and -10 x
    // 0.5 = -5 down.
    in.set_look_rate({30.0f, -10.0f});
    in.set_frame_seconds(0.5f);
    in.add_mouse_motion(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 16.0f);
    EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -5.0f);
    // Drops the mouse motion but keeps the look rate, so the zero read next comes from the frame's
    // zero seconds.
    in.end_frame();
    in.set_frame_seconds(0.0f);  // a frame with no time passed turns nothing
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
}

TEST(BindingsTest, PadButtonsHaveTheEdgesOfKeys) {
    Input in;
    in.press_pad(PadButton::A);
    EXPECT_TRUE(in.pad_button_down(PadButton::A));
    EXPECT_TRUE(in.action_down(Action::Jump));
    in.end_frame();
    EXPECT_TRUE(in.pad_button(PadButton::A));
    EXPECT_FALSE(in.pad_button_down(PadButton::A));
    // Letting go of everything still leaves a release edge, so code that waits for the button to
    // come up sees it.
    in.release_all();
    EXPECT_TRUE(in.pad_button_up(PadButton::A));
    EXPECT_FALSE(in.pad_button(PadButton::A));
}

}  // namespace
}  // namespace kw::engine

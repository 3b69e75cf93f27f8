/*
 * Checks how Input turns raw presses, motion and clicks into values that game code reads during a
 * frame. Held state and the pointer last across frames, while down and up edges, axis overrides,
 * mouse motion, wheel and interface clicks are cleared by end_frame. The tests feed events, read
 * the result, call end_frame and read again to see what remains. Key names and the movement axes
 * derived from held keys are checked with tables.
 */
#include "platform/engine/core/input.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kw::engine {
namespace {

struct Edges {
    bool held, down, up;
};

Edges edges(const Input& in, Key k) {
    return {in.key(k), in.key_down(k), in.key_up(k)};
}

// Takes all three states at once, so an edge that appears where none belongs is caught as well as
// a missing one.
void expect_edges(const Input& in, Key k, Edges e) {
    const Edges got = edges(in, k);
    EXPECT_EQ(got.held, e.held) << "held";
    EXPECT_EQ(got.down, e.down) << "down";
    EXPECT_EQ(got.up, e.up) << "up";
}

TEST(InputTest, KeyEdgesAcrossFrames) {
    Input in;
    expect_edges(in, Key::W, {false, false, false});
    in.press(Key::W);
    expect_edges(in, Key::W, {true, true, false});
    in.end_frame();
    expect_edges(in, Key::W, {true, false, false});
    in.press(Key::W);  // key repeat of a held key is no new press
    expect_edges(in, Key::W, {true, false, false});
    in.end_frame();
    in.release(Key::W);
    expect_edges(in, Key::W, {false, false, true});
    in.end_frame();
    expect_edges(in, Key::W, {false, false, false});
    // Releasing a key that is not held must not produce an up edge.
    in.release(Key::W);
    expect_edges(in, Key::W, {false, false, false});
    expect_edges(in, Key::S, {false, false, false});
}

TEST(InputTest, PressAndReleaseInOneFrameShowBothEdges) {
    Input in;
    in.press(Key::Space);
    in.release(Key::Space);
    // Edges are recorded apart from the held state, so a tap shorter than a frame is still seen
    // although the key is no longer held.
    expect_edges(in, Key::Space, {false, true, true});
    in.end_frame();
    expect_edges(in, Key::Space, {false, false, false});

    // Released and pressed again within a frame: both edges, and still held.
    in.press(Key::E);
    in.end_frame();
    in.release(Key::E);
    in.press(Key::E);
    expect_edges(in, Key::E, {true, true, true});
}

TEST(InputTest, MouseButtonsHaveTheSameEdges) {
    Input in;
    in.press_mouse(MouseButton::Right);
    EXPECT_TRUE(in.mouse_button(MouseButton::Right));
    EXPECT_TRUE(in.mouse_button_down(MouseButton::Right));
    EXPECT_FALSE(in.mouse_button(MouseButton::Left));
    in.end_frame();
    EXPECT_TRUE(in.mouse_button(MouseButton::Right));
    EXPECT_FALSE(in.mouse_button_down(MouseButton::Right));
    // Right was held since the last frame and shows just an up edge, while Left is pressed and
    // released within this frame and shows both.
    in.release_mouse(MouseButton::Right);
    in.press_mouse(MouseButton::Left);
    in.release_mouse(MouseButton::Left);
    EXPECT_FALSE(in.mouse_button(MouseButton::Right));
    EXPECT_TRUE(in.mouse_button_up(MouseButton::Right));
    EXPECT_TRUE(in.mouse_button_down(MouseButton::Left));
    EXPECT_TRUE(in.mouse_button_up(MouseButton::Left));
    EXPECT_FALSE(in.mouse_button(MouseButton::Left));
}

TEST(InputTest, MovementAxesFromHeldKeys) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0, and two keys for the same direction count once, so A with Left
    // gives -1, not -2. The axes are independent: W with D gives 1 on both, with no scaling of the
    // diagonal.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Right}, 1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::A, Key::Left}, -1, 0},
        {{Key::W}, 0, 1},
        {{Key::Down}, 0, -1},
        {{Key::W, Key::S}, 0, 0},
        {{Key::W, Key::D}, 1, 1},
        {{Key::S, Key::Left}, -1, -1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Input in;
        for (Key k : cases[i].held) {
            in.press(k);
        }
        in.end_frame();  // held keys keep driving the axes after their down frame
        EXPECT_EQ(in.axis("Horizontal"), cases[i].horizontal) << "case " << i;
        EXPECT_EQ(in.axis("Vertical"), cases[i].vertical) << "case " << i;
    }
}

TEST(InputTest, ExplicitAxesOverrideForOneFrame) {
    Input in;
    in.press(Key::D);
    in.set_axis("Horizontal", -0.25f);
    in.set_axis("Mouse X", 3.0f);
    // The motion comes after the explicit Mouse X, yet 3 stays in force and the 1 is not added.
    // Mouse Y has no override and reads the motion of 2.
    in.add_mouse_motion(1.0f, 2.0f);
    in.set_axis("Lean", 0.5f);
    // A second value for the same axis replaces the first instead of adding to it.
    in.set_axis("Lean", -0.5f);
    EXPECT_EQ(in.axis("Horizontal"), -0.25f);
    EXPECT_EQ(in.axis("Mouse X"), 3.0f);
    EXPECT_EQ(in.axis("Mouse Y"), 2.0f);
    EXPECT_EQ(in.axis("Lean"), -0.5f);
    // Axis names are case sensitive, and an unknown name reads 0 instead of failing.
    EXPECT_EQ(in.axis("lean"), 0.0f);
    EXPECT_EQ(in.axis("Nonexistent"), 0.0f);
    in.end_frame();
    // D is still held, so the axis falls back from the override to the key's value of 1.
    EXPECT_EQ(in.axis("Horizontal"), 1.0f);
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Lean"), 0.0f);
}

TEST(InputTest, PerFrameValuesAccumulateAndClear) {
    Input in;
    in.add_mouse_motion(1.5f, -1.0f);
    in.add_mouse_motion(0.5f, -2.0f);
    in.add_wheel(1.0f);
    in.add_wheel(-0.25f);
    in.set_pointer({320.0f, 200.0f});
    in.click_ui("Canvas/Panels/Pause/Resume");
    in.click_ui("Canvas/Menu/Play");
    // Motion and wheel are summed over the frame: 1.5 + 0.5 = 2, -1 - 2 = -3 and 1 - 0.25 = 0.75.
    // Clicks are kept in the order they came.
    EXPECT_EQ(in.axis("Mouse X"), 2.0f);
    EXPECT_EQ(in.axis("Mouse Y"), -3.0f);
    EXPECT_EQ(in.mouse_wheel(), 0.75f);
    EXPECT_EQ(in.ui_clicks(),
              (std::vector<std::string>{"Canvas/Panels/Pause/Resume", "Canvas/Menu/Play"}));
    in.end_frame();
    EXPECT_EQ(in.axis("Mouse X"), 0.0f);
    EXPECT_EQ(in.axis("Mouse Y"), 0.0f);
    EXPECT_EQ(in.mouse_wheel(), 0.0f);
    EXPECT_TRUE(in.ui_clicks().empty());
    // The pointer is a position, not a change, so it survives the end of the frame.
    EXPECT_EQ(in.pointer(), glm::vec2(320.0f, 200.0f));
}

TEST(InputTest, ReleaseAllGivesUpEdgesForWhatWasHeld) {
    Input in;
    in.press(Key::LeftShift);
    in.press_mouse(MouseButton::Left);
    // Ending the frame first clears the down edges, leaving keys that are merely held.
    in.end_frame();
    in.release_all();
    expect_edges(in, Key::LeftShift, {false, false, true});
    // Keys and buttons that were not held get no up edge from release_all.
    expect_edges(in, Key::W, {false, false, false});
    EXPECT_FALSE(in.mouse_button(MouseButton::Left));
    EXPECT_TRUE(in.mouse_button_up(MouseButton::Left));
    EXPECT_FALSE(in.mouse_button_up(MouseButton::Middle));
}

TEST(InputTest, KeyNamesRoundTripAndAliases) {
    // The loop relies on the key values running from 0 without gaps up to Count, so a key added
    // without a name fails here.
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        const std::string_view name = Input::key_name(k);
        ASSERT_FALSE(name.empty()) << i;
        EXPECT_EQ(Input::key_from_name(name), k) << name;
    }
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Names match in any letter case, and several spellings may lead to one key, such as Alpha1
    // and 1. A name has to match as a whole: 10 is not read as 1, nor F13 as F1, and Shift without
    // a side gives no key.
    const std::vector<Case> cases = {
        {"W", Key::W},
        {"w", Key::W},
        {"Space", Key::Space},
        {"space", Key::Space},
        {"LeftShift", Key::LeftShift},
        {"Alpha1", Key::Num1},
        {"1", Key::Num1},
        {"0", Key::Num0},
        {"F1", Key::F1},
        {"F12", Key::F12},
        {"Return", Key::Enter},
        {"Escape", Key::Escape},
        {"LeftControl", Key::LeftCtrl},
        {"UpArrow", Key::Up},
        {"Keypad1", Key::Keypad1},
        {"", std::nullopt},
        {"F13", std::nullopt},
        {"Shift", std::nullopt},
        {"Spacebar", std::nullopt},
        {"10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Input::key_from_name(c.name), c.key) << '"' << c.name << '"';
    }
}

}  // namespace
}  // namespace kw::engine

/*
 * Checks when input shows up in the player's InputControl fields and when it goes away again.
 * Tests write presses, motion or button clicks into the engine's input, run frames, and read the
 * fields from a Probe inside the frame, because a press is already cleared by the time run()
 * returns. Key presses are expected in the updates of the same frame, while on-screen button
 * clicks arrive one frame later. Holds and axes persist or reset with the input itself, so these
 * are also read directly after the frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework_fixtures.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/ui_system.hpp"

namespace kw::framework::test {
namespace {

using engine::Key;
using engine::MouseButton;

// The input as the components see it: recorded during each frame's updates, after the input
// component's own update.
class InputScene : public PlayerScene {
protected:
    // The player is created before the probe so that the probe's update comes after
    // InputControl's. The frame run here gets the components' first frame out of the way before a
    // test presses anything.
    void SetUp() override {
        make_player();
        probe = &engine.create_object("Probe").add_component<Probe>();
        run(1);
    }
    // Runs one frame and returns what `read` gave during its update.
    template <typename F>
    auto frame_seen(F read) {
        // The result needs a default-constructible type, since it exists before the frame fills it
        // in. If the probe never ran, the caller would get that default, such as false, and a
        // check for a press would fail.
        decltype(read()) seen{};
        probe->each_update = [&] { seen = read(); };
        run(1);
        // The callback holds references to the locals `seen` and `read`, so it must be dropped
        // before returning. Left in place, the next plain run() would call it with dangling
        // references.
        probe->each_update = nullptr;
        return seen;
    }

    Probe* probe = nullptr;
};

struct PressCase {
    Key key;
    // A pointer to member, so one test body can check a different field for each key through
    // `input->*press`.
    bool InputControl::*press;
};

class InputPresses : public InputScene, public ::testing::WithParamInterface<PressCase> {};

// The key is never released. The first frame must show the press, and the second must not although
// the key is still down, which separates a press from a hold.
TEST_P(InputPresses, ShowForTheFrameOfThePressOnlyWhileTheKeyIsHeld) {
    auto pressed = [this] { return input->*GetParam().press; };
    engine.input().press(GetParam().key);
    EXPECT_TRUE(frame_seen(pressed));
    EXPECT_FALSE(input->*GetParam().press) << "cleared once the frame's updates are over";
    EXPECT_FALSE(frame_seen(pressed)) << "still held, but the press was last frame";
}

INSTANTIATE_TEST_SUITE_P(
    KeyMap, InputPresses,
    ::testing::Values(PressCase{Key::R, &InputControl::reload_press},
                      PressCase{Key::Tab, &InputControl::select_next_press},
                      PressCase{Key::RightBracket, &InputControl::select_next_press},
                      PressCase{Key::LeftBracket, &InputControl::select_prev_press},
                      PressCase{Key::Num0, &InputControl::holster_press},
                      PressCase{Key::G, &InputControl::drop_press},
                      PressCase{Key::Keypad8, &InputControl::dpad_up_press},
                      PressCase{Key::Keypad2, &InputControl::dpad_down_press},
                      PressCase{Key::Keypad4, &InputControl::dpad_left_press},
                      PressCase{Key::Keypad6, &InputControl::dpad_right_press},
                      PressCase{Key::Space, &InputControl::jump_press},
                      PressCase{Key::C, &InputControl::crouch_press},
                      PressCase{Key::Z, &InputControl::prone_press},
                      PressCase{Key::H, &InputControl::medic_press}));

// Two keys go down together, so slots 3 and 0 must both be set in the same frame and the other
// entries must stay false. Num0 thus serves as slot 0 here besides being the holster key in the
// table above.
TEST_F(InputScene, NumberKeysPressTheirSlotAndNoOther) {
    engine.input().press(Key::Num3);
    engine.input().press(Key::Num0);
    // The whole array is copied during the update; reading it after the frame would find the
    // presses cleared.
    const auto slots = frame_seen([this] { return input->select_slot_press; });
    for (std::size_t n = 0; n < slots.size(); ++n)
        EXPECT_EQ(slots[n], n == 3 || n == 0) << "slot " << n;
    EXPECT_FALSE(frame_seen([this] { return input->select_slot_press[3]; }));
}

// W gives +1 forward and A gives -1 sideways. The press field is read through the probe, while
// holds and axes are read after the frame because they are not cleared at its end.
TEST_F(InputScene, HoldsAndAxesFollowTheSnapshotEveryFrame) {
    engine::Input& in = engine.input();
    in.press(Key::W);
    in.press(Key::A);
    in.press(Key::LeftShift);
    in.press(Key::Q);
    in.press_mouse(MouseButton::Left);
    in.press_mouse(MouseButton::Right);
    in.add_mouse_motion(3.0f, -2.0f);
    in.add_wheel(1.0f);
    EXPECT_TRUE(frame_seen([this] { return input->fire_press; }));
    EXPECT_FLOAT_EQ(input->forward_input, 1.0f);
    EXPECT_FLOAT_EQ(input->sideways_input, -1.0f);
    EXPECT_TRUE(input->sprint_hold);
    EXPECT_TRUE(input->lean_left_hold);
    EXPECT_FALSE(input->lean_right_hold);
    EXPECT_TRUE(input->fire_hold);
    EXPECT_TRUE(input->zoom_hold);
    EXPECT_FLOAT_EQ(input->look_x, 3.0f);
    EXPECT_FLOAT_EQ(input->look_y, -2.0f);
    EXPECT_FLOAT_EQ(input->mouse_wheel, 1.0f);

    // Nothing new is fed in for this frame. The held button keeps fire_hold true, but the press,
    // the mouse motion and the wheel must not carry over.
    EXPECT_FALSE(frame_seen([this] { return input->fire_press; }));
    EXPECT_TRUE(input->fire_hold);
    EXPECT_FLOAT_EQ(input->look_x, 0.0f) << "motion is per frame";
    EXPECT_FLOAT_EQ(input->mouse_wheel, 0.0f);

    in.release(Key::W);
    in.release_mouse(MouseButton::Left);
    run(1);
    EXPECT_FLOAT_EQ(input->forward_input, 0.0f);
    EXPECT_FALSE(input->fire_hold);
}

// Raises the select-next press in its start, as the game's inventory does.
class PressRaiser : public engine::Component {
public:
    engine::Ref<InputControl> input;

protected:
    void start() override { input->select_next_press = true; }
};

// Records the select-next press it sees in each update.
class PressReader : public engine::Component {
public:
    engine::Ref<InputControl> input;
    std::vector<bool> seen;

protected:
    void update() override { seen.push_back(input->select_next_press); }
};

// The early reader is the telling one: in the second frame it updates before InputControl does, so
// its false shows that the press was cleared at the end of the first frame and not by
// InputControl's next update.
TEST_F(PlayerScene, APressRaisedInStartIsSeenByThatFramesUpdatesOnly) {
    // One reader updates before the input component, one after: both see the raised press.
    auto& early = engine.create_object("Early").add_component<PressReader>();
    // Created after the early reader on purpose, since creation order sets the update order this
    // test depends on.
    make_player();
    // The reference must be set before the first frame, because the reader's update dereferences
    // it.
    early.input = input;
    run(1);
    auto& raiser = engine.create_object("Rig").add_component<PressRaiser>();
    raiser.input = input;
    auto& late = engine.create_object("Late").add_component<PressReader>();
    late.input = input;
    // Drops the entry recorded by the set-up frame, so that both readers hold exactly the two
    // frames that follow.
    early.seen.clear();
    run(2);
    EXPECT_EQ(early.seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(late.seen, (std::vector<bool>{true, false}));
}

// The touch controls: on-screen buttons bound to the input component, clicked through the
// snapshot as the window and the headless runner click them.
class TouchControls : public InputScene {
protected:
    // The UI system has to exist before any click is queued. The canvas comes last and is the
    // parent that gives the buttons their "Touch/..." paths.
    void SetUp() override {
        engine.add_system(std::make_unique<engine::UiSystem>(engine));
        InputScene::SetUp();
        canvas = &engine.create_object("Touch");
    }
    // The object is named after the method it calls, so a test can click it as "Touch/" plus that
    // name. The binding's target is filled in directly because no scene load takes place here to
    // resolve the path.
    void add_button(const std::string& method) {
        engine::GameObject& o = engine.create_object(method, canvas);
        auto& button = o.add_component<engine::Button>();
        engine::MethodBinding& binding = button.on_click.list.emplace_back();
        binding.target_path = "FPS Player";
        binding.method = method;
        binding.target = input;
    }
    engine::GameObject* canvas = nullptr;
};

struct TouchCase {
    const char* method;
    bool InputControl::*press;
};

TEST_F(TouchControls, AButtonPressReachesTheNextFramesUpdatesOnceAsAKeyWould) {
    const TouchCase cases[] = {
        {"Fire", &InputControl::fire_press},     {"Fire", &InputControl::fire_hold},
        {"Reload", &InputControl::reload_press}, {"NextWeapon", &InputControl::select_next_press},
        {"Crouch", &InputControl::crouch_press}, {"Jump", &InputControl::jump_press},
        {"Drop", &InputControl::drop_press},
    };
    for (const TouchCase& c : cases) {
        // Fire appears twice in the table, once for the press and once for the hold, and both
        // cases share one button. Adding it again would put two objects at the same path.
        if (canvas->transform().find(c.method) == nullptr)
            add_button(c.method);
        auto pressed = [&] { return input->*c.press; };
        // A click on frame 1 runs its handler after that frame's updates, so the field reads
        // false, then true on frame 2, then false on frame 3. Even fire_hold lasts a single frame
        // when it comes from a button.
        engine.input().click_ui(std::string("Touch/") + c.method);
        EXPECT_FALSE(frame_seen(pressed)) << c.method << ": the handler runs after the updates";
        EXPECT_TRUE(frame_seen(pressed)) << c.method;
        EXPECT_FALSE(frame_seen(pressed)) << c.method << ": one frame only";
    }
}

// Unlike the other buttons, Zoom is a toggle: its state must survive several frames without a
// further click. The plain run(1) after each click lets the handler run, so the change is visible
// from the following frame.
TEST_F(TouchControls, TheZoomButtonTurnsZoomOnAndOffAgain) {
    add_button("Zoom");
    auto zoomed = [this] { return input->zoom_hold; };
    engine.input().click_ui("Touch/Zoom");
    run(1);
    EXPECT_TRUE(frame_seen(zoomed));
    EXPECT_TRUE(frame_seen(zoomed));
    engine.input().click_ui("Touch/Zoom");
    run(1);
    EXPECT_FALSE(frame_seen(zoomed));
}

}  // namespace
}  // namespace kw::framework::test

/*
 * Checks that bindings from the settings file reach play, and that a control set on the options'
 * Controls page works at once and is saved on closing. The settings tests write JSON before the
 * window opens, inject held controls and judge the result by rounds left, hit points and kits. The
 * page test pushes raw SDL key events instead, which the next step picks up.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <fstream>
#include <iterator>

#include "app/front_end_run.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/window/synthetic_input.hpp"

namespace kw::app::testing {
namespace {

using KeyBindings = FrontEndRun;
using ::testing::Contains;
using ::testing::HasSubstr;

TEST_F(KeyBindings, FireReboundToAKeyInTheSettingsFileFiresWithThatKeyOnly) {
    write_settings(R"({"bindings": {"Fire": ["K"]}})");
    SKIP_WITHOUT_DISPLAY();
    play_mission(1);
    // The rounds left are read once the mission has settled, so the test compares with a measured
    // count and needs no magazine size.
    const int loaded = gun().bullets_left;

    // The default control is tried first. The count must still equal the loaded one after 20
    // steps, so the later drop can be put down to K.
    ASSERT_TRUE(window::push_hold("MouseLeft"));
    step(20);
    EXPECT_EQ(gun().bullets_left, loaded) << "the left button no longer fires";

    ASSERT_TRUE(window::push_hold("K"));
    step(20);
    EXPECT_LT(gun().bullets_left, loaded) << "K fires";
}

TEST_F(KeyBindings, TheMedicKitReboundToAKeyIsUsedWithItAndItsButtonNamesIt) {
    write_settings(R"({"bindings": {"Medic": ["V"]}})");
    SKIP_WITHOUT_DISPLAY();
    // The kits go into the engine's store, so this has to follow the opening of the window, which
    // makes the engine.
    set_medic_kits(1);
    play_mission(1);
    EXPECT_EQ(kit_label(), "V");
    // Starting at 35 makes a heal visible: H must leave 35, then V must bring 100 and take the kit
    // count from 1 to 0.
    player().hit_points = 35.0f;
    ASSERT_TRUE(window::push_hold("H"));
    step(3);
    EXPECT_FLOAT_EQ(player().hit_points, 35.0f) << "H no longer uses a kit";
    ASSERT_TRUE(window::push_hold("V"));
    step(3);
    EXPECT_FLOAT_EQ(player().hit_points, 100.0f);
    EXPECT_EQ(medic_kits(), 0);
}

TEST_F(KeyBindings, ADamagedBindingIsLoggedAndItsDefaultStillFires) {
    write_settings(R"({"invert_y": true, "bindings": {"Fire": ["Mouse9"]}})");
    // The capture has to exist before the window opens, because the damaged binding is reported
    // during opening.
    engine::LogCapture log;
    SKIP_WITHOUT_DISPLAY();
    EXPECT_THAT(log.lines(),
                Contains(HasSubstr(R"(binding "Fire" is damaged (unknown control "Mouse9"))")));
    EXPECT_TRUE(front->settings().invert_y) << "the rest of the file is kept";
    play_mission(1);
    const int loaded = gun().bullets_left;
    ASSERT_TRUE(window::push_hold("MouseLeft"));
    step(20);
    EXPECT_LT(gun().bullets_left, loaded);
}

void key(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The scancode is filled in but the key symbol stays zero, so these events reach code that
    // reads scancodes. SDL copies the event into its queue, so a local is enough.
    event.key.keysym.scancode = code;
    SDL_PushEvent(&event);
}

void tap(SDL_Scancode code) {
    // Both events are queued before the next step, so one poll receives the press and the release.
    key(code, true);
    key(code, false);
}

// The options' Controls page as a click on a cell leaves it: waiting for the next control.
TEST_F(KeyBindings, ACellTakesTheNextKeyShowsTheConflictAndIsSavedOnClose) {
    using engine::Action;
    using engine::Control;
    SKIP_WITHOUT_DISPLAY();
    game->load_scene_now("UIScene");
    step(3);
    front->options().open(window::OptionsOverlay::Page::Controls);
    step(2);

    front->options().bindings_page().wait_for(Action::Fire, 0);
    tap(SDL_SCANCODE_ESCAPE);
    step(2);
    EXPECT_TRUE(front->options_open()) << "Escape cancels the wait, not the options";
    EXPECT_TRUE(front->settings().bindings.is_default(Action::Fire));

    front->options().bindings_page().wait_for(Action::Fire, 0);
    tap(SDL_SCANCODE_R);
    step(2);
    // Only the first cell, index 0, changes to R; the pad trigger in the second cell stays.
    EXPECT_EQ(
        front->settings().bindings.controls(Action::Fire),
        (std::vector{Control::of(engine::Key::R), Control::of(engine::PadButton::RightTrigger)}));
    // A control already in use is accepted and reported: R now serves Fire while Reload still
    // holds it.
    EXPECT_EQ(front->settings().bindings.conflicts(Action::Fire), std::vector{Action::Reload});
    EXPECT_EQ(game->input().bindings(), front->settings().bindings) << "in play at once";

    // Backspace clears a cell; an empty one stays empty.
    front->options().bindings_page().wait_for(Action::Jump, 1);
    step(2);
    const std::string shot = (dir / "controls.png").string();
    ASSERT_EQ(front->present_with_screenshot(*game, view, shot), "");
    tap(SDL_SCANCODE_BACKSPACE);
    step(2);
    EXPECT_EQ(front->settings().bindings.controls(Action::Jump),
              (std::vector{Control::of(engine::Key::Space), Control::of(engine::PadButton::A)}))
        << "the empty second cell stays empty";

    // Backspace has ended the wait, so this Escape closes the options, and the file is read after
    // that.
    tap(SDL_SCANCODE_ESCAPE);
    step(2);
    EXPECT_FALSE(front->options_open());
    std::ifstream in(settings_file);
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    const std::string saved(std::istreambuf_iterator<char>(in), {});
    EXPECT_THAT(saved, HasSubstr(R"("Fire": [)"));
    EXPECT_THAT(saved, HasSubstr(R"("R")"));
}

}  // namespace
}  // namespace kw::app::testing

/*
 * Drives the menus by keyboard, from the main menu into a running level, then checks going back
 * with Escape and hiding the focus ring with a click. Key events go into SDL's queue, a step or
 * two lets the front end answer them, and the test then compares the path of the focused button
 * and the panel on show.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <sstream>

#include "app/front_end_run.hpp"
#include "app/program.hpp"

namespace kw::app::testing {
namespace {

// A key pressed and let go, as the desktop sends it.
void tap(SDL_Scancode code) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = code;
        // The symbol is looked up from the current keyboard layout, so code reading either the
        // symbol or the scancode sees the same key.
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&event);
    }
}

using MenuKeys = FrontEndRun;

TEST_F(MenuKeys, ArrowsAndEnterAloneGoFromTheMainMenuIntoALevel) {
    std::ostringstream out;
    std::ostringstream err;
    // The save is written through the program's own command before the window opens, into the file
    // the engine will then load. With levels at 2, the walk below can focus Level3 but not Level4.
    ASSERT_EQ(run_program({"store", "set", "levels", "2", "--save", (dir / "progress.db").string()},
                          out, err),
              0);
    SKIP_WITHOUT_DISPLAY();
    game->load_scene_now("UIScene");
    step(3);
    const auto press = [&](SDL_Scancode code) {
        tap(code);
        // Two steps let the front end poll the key and the menu settle before the checks.
        step(2);
    };
    // Down and back up: the first arrow shows the ring on the main button, then moves it.
    press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/MainMenu/Play");
    press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/MainMenu/Weapons");
    press(SDL_SCANCODE_UP);
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/MainMenu/Play");
    press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(shown("Canvas/Panels/Armoury"));
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/Armoury/Next");
    press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(shown("Canvas/Panels/MissionChoice"));
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/MissionChoice/Mission1");
    press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(shown("Canvas/Panels/Levels1"));
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/Levels1/Level1");
    press(SDL_SCANCODE_RIGHT);
    press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/Levels1/Level3");
    press(SDL_SCANCODE_RIGHT);  // level 4 is locked: the focus stays
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/Levels1/Level3");
    press(SDL_SCANCODE_RETURN);
    // 360 steps, or 6 s of frames.
    step(6 * 60);  // the loading screen
    EXPECT_EQ(game->scene_name(), "Mission1");
    EXPECT_EQ(state::flags.levelnum, 3);
}

TEST_F(MenuKeys, EscapeGoesBackAndTheMouseHidesTheRing) {
    SKIP_WITHOUT_DISPLAY();
    game->load_scene_now("UIScene");
    step(3);
    // Enter works without an arrow key first: it presses the main button although no ring has been
    // moved yet.
    tap(SDL_SCANCODE_RETURN);
    step(2);
    ASSERT_TRUE(shown("Canvas/Panels/Armoury"));
    tap(SDL_SCANCODE_ESCAPE);
    step(2);
    EXPECT_TRUE(shown("Canvas/Panels/MainMenu"));
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/MainMenu/Play");
    // The point lies in a corner of the 1280 by 720 window. After the click no button is reported
    // as focused.
    front->window().push_click({5.0f, 700.0f});
    step(1);
    EXPECT_EQ(front->focused_button(), "");
}

}  // namespace
}  // namespace kw::app::testing

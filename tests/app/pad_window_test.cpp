/*
 * Drives the game in its window with a virtual SDL controller and checks what the player, the gun
 * and the focused button do. A test starts a mission or opens the menu first and plugs the pad in
 * afterwards, then sets sticks, triggers or buttons and steps frames so that the game sees the
 * change. The tests need a display and a virtual controller, and are skipped where either is
 * lacking.
 */
#include <gtest/gtest.h>

#include "app/front_end_run.hpp"
#include "app/virtual_pad.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/window/synthetic_input.hpp"

namespace kw::app::testing {
namespace {

// The pad is plugged in while the program runs, as SDL reports a controller added.
class Pad : public FrontEndRun {
protected:
    // On failure the SDL error goes into why for the skip message. On success two frames pass, so
    // that the game has met the new pad before a test uses it.
    bool plug_in(std::string& why) {
        pad = std::make_unique<VirtualPad>();
        if (!pad->attached()) {
            why = SDL_GetError();
            return false;
        }
        step(2);
        return true;
    }
    glm::vec3 player_position() const {
        return game->find_object_of_type<framework::FPSPlayer>()->transform().position();
    }
    float yaw() const { return game->find_object_of_type<framework::MouseLook>()->yaw(); }
    bool zoomed() const { return game->find_object_of_type<framework::FPSPlayer>()->zoomed; }
    // Down for two frames, up for two.
    void press(SDL_GameControllerButton b) {
        pad->button(b, true);
        step(2);
        pad->button(b, false);
        step(2);
    }

    // Empty until plug_in; resetting it is how a test pulls the pad out.
    std::unique_ptr<VirtualPad> pad;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test itself.
#define PLUG_IN_PAD()                   \
    if (std::string why; !plug_in(why)) \
    GTEST_SKIP() << "no virtual game controller here: " << why

TEST_F(Pad, TheSticksMoveAndLookTheTriggersFireWithARumbleAndZoom) {
    SKIP_WITHOUT_DISPLAY();
    play_mission(1);
    PLUG_IN_PAD();

    const glm::vec3 at = player_position();
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);  // pushed away: forward
    step(30);
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    EXPECT_GT(glm::length(player_position() - at), 0.5f) << "the left stick walks";

    const float before = yaw();
    // Exact equality is meant below: a deflection of 0.08 must add nothing to the yaw, not merely
    // little.
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.08f);  // within the dead zone
    step(20);
    EXPECT_EQ(yaw(), before) << "a resting stick does not drift";
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
    step(30);
    pad->axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.0f);
    step(1);
    EXPECT_GT(yaw() - before, 20.0f) << "the right stick turns right";

    const int loaded = gun().bullets_left;
    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
    step(20);
    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
    step(1);
    EXPECT_LT(gun().bullets_left, loaded) << "the right trigger fires";
    EXPECT_GT(pad->rumbles, 0) << "each shot rumbles the pad";

    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    step(20);
    EXPECT_TRUE(zoomed()) << "the left trigger aims";
    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
    step(20);
    EXPECT_FALSE(zoomed());
}

TEST_F(Pad, YUsesAMedicKitAndTheKitButtonNamesTheControlsInHand) {
    SKIP_WITHOUT_DISPLAY();
    set_medic_kits(2);
    play_mission(1);
    EXPECT_EQ(kit_label(), "H");
    PLUG_IN_PAD();
    player().hit_points = 35.0f;
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_FLOAT_EQ(player().hit_points, 100.0f) << "Y uses a kit";
    EXPECT_EQ(medic_kits(), 1);
    EXPECT_EQ(kit_label(), "Y") << "the button names the pad's button once the pad is used";
    // A key held on the keyboard is enough to hand the label back, though the pad is still plugged
    // in.
    ASSERT_TRUE(window::push_hold("LeftShift"));
    step(2);
    EXPECT_EQ(kit_label(), "H") << "and the key again after a key";
}

TEST_F(Pad, PullingThePadOutLetsGoOfWhatItHeld) {
    SKIP_WITHOUT_DISPLAY();
    play_mission(1);
    PLUG_IN_PAD();
    pad->trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f);
    pad->axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
    step(20);
    ASSERT_TRUE(zoomed());
    // The trigger and the stick are still held here, so no release comes from the test before the
    // pad goes.
    pad.reset();
    step(20);
    EXPECT_FALSE(zoomed());
    // Measured only after the 20 frames above, so that the last of the walk does not count as
    // walking on.
    const glm::vec3 at = player_position();
    step(20);
    EXPECT_LT(glm::length(player_position() - at), 0.01f) << "no walking on with no pad";
}

TEST_F(Pad, AOnTheFocusedMainButtonPressesItAndBGoesBack) {
    SKIP_WITHOUT_DISPLAY();
    game->load_scene_now("UIScene");
    step(3);
    PLUG_IN_PAD();
    ASSERT_TRUE(shown("Canvas/Panels/MainMenu"));
    EXPECT_EQ(front->focused_button(), "") << "no ring before the pad is used";

    // Nothing has the focus yet, and this first press already works Play. The ring then shows on
    // the panel that opened.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(shown("Canvas/Panels/Armoury")) << "A pressed Play";
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/Armoury/Next");

    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(shown("Canvas/Panels/MainMenu")) << "B is Back";
    EXPECT_EQ(front->focused_button(), "Canvas/Panels/MainMenu/Play");
}

TEST_F(Pad, ThePausePanelOpensOnStartAndItsResumeTakesTheFocus) {
    SKIP_WITHOUT_DISPLAY();
    play_mission(1);
    PLUG_IN_PAD();
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(shown("Canvas/PausePanel"));
    EXPECT_EQ(front->focused_button(), "Canvas/PausePanel/Resume");
    // One step down from Resume lands on Restart. B then resumes all the same, whichever button
    // has the focus.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(front->focused_button(), "Canvas/PausePanel/Restart");
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(shown("Canvas/PausePanel")) << "B resumes";
    EXPECT_TRUE(view.playing);
}

}  // namespace
}  // namespace kw::app::testing

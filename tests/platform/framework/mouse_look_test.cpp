/*
 * Checks that MouseLook splits mouse motion between two objects: yaw turns the player's body,
 * while pitch tilts only the view holder. Each step queues motion and runs one frame, since motion
 * counts for a single frame. Expected directions take yaw 0 as facing +z and yaw 90 as facing +x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "framework_fixtures.hpp"
#include "platform/framework/mouse_look.hpp"

namespace kw::framework::test {
namespace {

class Look : public PlayerScene {
protected:
    void SetUp() override {
        make_player();
        // The view holder follows the body without being its child, as the camera kick's
        // parent does; the rig camera sits under it.
        holder = &engine.create_object("PlayerCam");
        camera->transform().set_parent(&holder->transform(), false);
        look = &holder->add_component<MouseLook>();
        run(1);
    }
    void move_mouse(float dx, float dy) {
        engine.input().add_mouse_motion(dx, dy);
        run(1);
    }

    engine::GameObject* holder = nullptr;
    MouseLook* look = nullptr;
};

TEST_F(Look, TurnsTheBodyAboutTheVerticalAndPitchesTheViewWithinItsLimits) {
    // Dividing by the sensitivity makes the motion worth exactly 45 degrees, so forward.x is sin
    // 45, about 0.707.
    move_mouse(45.0f / look->sensitivity_x, 0.0f);
    const glm::vec3 forward = body->transform().forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f) << "mouse right turns right";
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);

    move_mouse(0.0f, 30.0f / look->sensitivity_y);
    glm::vec3 view = holder->transform().forward();
    EXPECT_NEAR(view.y, std::sin(glm::radians(30.0f)), 1e-4f) << "mouse up looks up";
    EXPECT_NEAR(body->transform().forward().y, 0.0f, 1e-5f) << "the body stays upright";

    move_mouse(0.0f, 1000.0f);
    EXPECT_FLOAT_EQ(look->pitch(), look->max_pitch);
    // The limit must apply to the stored pitch. If the excess were kept, equal motion down would
    // merely cancel it and return to 30 degrees instead of reaching min_pitch.
    move_mouse(0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(look->pitch(), look->min_pitch);
}

TEST_F(Look, DisabledOrDeadFreezesTheView) {
    look->set_enabled(false);
    move_mouse(50.0f, 0.0f);
    EXPECT_NEAR(body->transform().forward().z, 1.0f, 1e-5f);

    // Enabling takes up an orientation set meanwhile, as the mission set-up does.
    holder->transform().set_euler_angles({0, 90, 0});
    // Yaw is read from the holder at this point, before any frame runs. The frame after it, with
    // no motion, then turns the body to match.
    look->set_enabled(true);
    EXPECT_NEAR(look->yaw(), 90.0f, 1e-3f);
    move_mouse(0.0f, 0.0f);
    EXPECT_NEAR(body->transform().forward().x, 1.0f, 1e-4f);

    player->dead = true;
    move_mouse(50.0f, 0.0f);
    EXPECT_NEAR(look->yaw(), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace kw::framework::test

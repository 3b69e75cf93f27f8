/*
 * Checks how Ironsights moves the camera's field of view and the gun when the player aims, and
 * what prevents aiming. The fixture builds a player with a rifle under the camera, then the tests
 * hold the right mouse button and step frames. The zoom decision is read from the player's
 * `zoomed` flag after a frame or two, whereas the field of view and gun position ease towards
 * their targets and get 60 frames, one second, to settle.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>
#include <vector>

#include "framework_fixtures.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::framework::test {
namespace {

using engine::MouseButton;

// The gun is a child of the camera, so its local position is its offset in the view: zoom_pos when
// aiming and zero at rest.
class Sights : public PlayerScene {
protected:
    void SetUp() override {
        floor();
        make_player();
        sights = &body->add_component<Ironsights>();
        sights->zoom_pos = {0, -0.05f, 0.1f};
        gun_object = &engine.create_object("Rifle", camera);
        weapon = &gun_object->add_component<WeaponBehavior>();
        weapon->have_weapon = true;
        // Both limits are 10, so the zoomed field of view has a single expected value.
        weapon->zoom_fov = 10.0f;
        weapon->min_zoom_fov = 10.0f;
        sights->gun = weapon;
        sights->gun_obj = gun_object;
        sights->gun_transform = gun_object;
        inventory = &engine.create_object("Weapons").add_component<TestInventory>();
        // Lets the components start with every reference above already set.
        run(1);
    }
    // Reads whichever camera is the view camera at that moment, which need not be the player's
    // own.
    float fov() const { return engine::view_camera(engine)->field_of_view; }

    Ironsights* sights = nullptr;
    engine::GameObject* gun_object = nullptr;
    WeaponBehavior* weapon = nullptr;
    TestInventory* inventory = nullptr;
};

TEST_F(Sights, ZoomHeldZoomsTheCameraAndTheGunAndReleasingReturns) {
    engine.input().press_mouse(MouseButton::Right);
    run(1);
    EXPECT_TRUE(player->zoomed);
    run(60);
    EXPECT_NEAR(fov(), 10.0f, 0.1f);
    EXPECT_NEAR(glm::distance(gun_object->transform().local_position(), sights->zoom_pos), 0.0f,
                1e-3f);

    engine.input().release_mouse(MouseButton::Right);
    run(1);
    EXPECT_FALSE(player->zoomed);
    run(60);
    // Compared with the default that Ironsights itself reports, so the test does not depend on the
    // camera's initial value.
    EXPECT_NEAR(fov(), sights->default_fov(), 0.1f);
    EXPECT_NEAR(glm::length(gun_object->transform().local_position()), 0.0f, 1e-3f);
}

TEST_F(Sights, GoingIntoTheSightsAndOutIsHeardOnceEach) {
    auto& audio = engine.add_system(std::make_unique<engine::AudioSystem>(engine));
    audio.clips().add(engine::AudioClip{"in", 0.1f, {}});
    audio.clips().add(engine::AudioClip{"out", 0.1f, {}});
    sights->zoom_in_sound = "in";
    sights->zoom_out_sound = "out";
    std::vector<std::string> heard;
    std::set<std::uint64_t> seen;
    // Steps one frame at a time and notes new voices. A voice may still be listed in later frames,
    // so its id is remembered and its clip name is added once. The body may have no audio source
    // yet, in which case the frame counts as silent.
    const auto listen = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            run(1);
            const auto* source = body->get_component<engine::AudioSourceComponent>();
            for (const engine::AudioVoice& v :
                 source != nullptr ? source->one_shots() : std::vector<engine::AudioVoice>{}) {
                if (seen.insert(v.id).second)
                    heard.push_back(v.clip->name);
            }
        }
    };
    // Standing still without aiming must not sound the zoom-out clip.
    listen(10);
    EXPECT_TRUE(heard.empty());
    engine.input().press_mouse(MouseButton::Right);
    listen(30);
    engine.input().release_mouse(MouseButton::Right);
    listen(30);
    EXPECT_EQ(heard, (std::vector<std::string>{"in", "out"}));
}

// The kill camera shares the MainCamera tag and has a depth of 10, which makes it the view camera.
// Its field of view must stay at exactly 60 while the player's camera goes to 10, so the zoom must
// not be applied through the view camera.
TEST_F(Sights, ZoomingLeavesAKillCameraThatIsTheViewCameraAlone) {
    camera->transform().set_parent(&body->transform());  // as in the player's rig
    engine::GameObject& kill = engine.create_object("Kill camera");
    kill.set_tag("MainCamera");
    auto& kill_camera = kill.add_component<engine::Camera>();
    kill_camera.depth = 10.0f;
    kill_camera.set_field_of_view(60.0f);
    engine.input().press_mouse(MouseButton::Right);
    run(60);
    EXPECT_EQ(engine::view_camera(engine), &kill_camera);
    EXPECT_FLOAT_EQ(kill_camera.field_of_view, 60.0f);
    EXPECT_NEAR(camera->get_component<engine::Camera>()->field_of_view, 10.0f, 0.1f)
        << "the player's own camera zooms";
}

// The button stays down throughout. Each obstacle is lifted before the next is set, so a failure
// points to one cause, and the last check shows that aiming resumes without pressing again.
TEST_F(Sights, NoZoomWhileSwitchingSprintingOrWithAWeaponThatCannotZoom) {
    engine.input().press_mouse(MouseButton::Right);
    inventory->is_switching = true;
    run(1);
    EXPECT_FALSE(player->zoomed);
    inventory->is_switching = false;

    weapon->can_zoom = false;
    run(1);
    EXPECT_FALSE(player->zoomed);
    weapon->can_zoom = true;

    engine.input().press(engine::Key::W);
    engine.input().press(engine::Key::LeftShift);
    run(2);
    EXPECT_TRUE(walker->sprint_active);
    EXPECT_FALSE(player->zoomed);
    engine.input().release(engine::Key::LeftShift);
    run(2);
    EXPECT_TRUE(player->zoomed);
}

// The two offsets add up: -0.4 and -0.02 put the gun at -0.42. Setting both back to zero must
// bring it back to rest.
TEST_F(Sights, SwitchMoveAndTheLandingDipLowerTheGun) {
    sights->switch_move = -0.4f;
    sights->jump_amount = -0.02f;
    run(60);
    EXPECT_NEAR(gun_object->transform().local_position().y, -0.42f, 1e-3f);
    sights->switch_move = 0.0f;
    sights->jump_amount = 0.0f;
    run(60);
    EXPECT_NEAR(gun_object->transform().local_position().y, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace kw::framework::test

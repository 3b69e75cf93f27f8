/*
 * Loads a scene with the whole player rig into an engine and drives it by key presses and counted
 * frames. The fixture's tests follow weapon switching, dropping and leaning through the objects
 * the scene wires together. The last test builds a fresh engine per frame rate and compares how
 * far the camera swings. Types are registered and systems added before the scene loads, and some
 * time must run before the rig is read or a key is pressed. A key stays down until it is released,
 * so the frames in between are the length of the press.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/core/log.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/physics/collider.hpp"
#include "rig_fixture.hpp"

namespace kw::player::testing {
namespace {

// The game's own rig prefab, placed in a small scene with a floor.
class PlayerRigPrefab : public ::testing::Test {
protected:
    void SetUp() override {
        register_all_types();
        engine.add_system(std::make_unique<engine::PhysicsSystem>());
        engine.add_system(std::make_unique<engine::AnimationSystem>());
        engine.add_system(std::make_unique<engine::AudioSystem>(engine));
        engine.add_system(std::make_unique<engine::RenderSystem>(engine));
        engine.add_system(std::make_unique<framework::PlayerRig>(engine));
        engine.load_scene_now(player_fixture("rig_scene.json"));
    }
    // Rounds to the nearest whole number of frames. With a step of 0.02 s, a quotient of 49.9999
    // for one second would lose a frame to the cast without the added 0.5.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kStep + 0.5); ++i)
            engine.frame(kStep);
    }

    engine::Engine engine{
        engine::EngineConfig{std::string(KESTREL_FIXTURE_DIR) + "/../../assets", 3}};
};

TEST_F(PlayerRigPrefab, LoadsSettlesAndSwitchesWeapons) {
    // The start-up switch has to be over first, since weapon keys are ignored while the rig
    // settles.
    seconds(2.5);
    engine::GameObject* camera = engine.find_with_tag("MainCamera");
    engine::GameObject* armoury = engine.find_with_tag("Armoury");
    engine::GameObject* body = engine.find("FPS Player");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(armoury, nullptr);
    ASSERT_NE(body, nullptr);
    auto* kick = camera->get_component<CameraKick>();
    auto* weapons = armoury->get_component<PlayerWeapons>();
    ASSERT_NE(kick, nullptr);
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(kick->player_object(), body);
    EXPECT_EQ(kick->weapon_root(), armoury);
    EXPECT_EQ(armoury->transform().child_count(), 9);
    ASSERT_EQ(weapons->weaponOrder.size(), 9u);
    EXPECT_EQ(weapons->weaponOrder[6]->name(), "Awm");
    EXPECT_EQ(weapons->currentWeapon, 1);
    EXPECT_TRUE(weapons->weaponOrder[1]->active_self());
    EXPECT_EQ(weapons->totalWeapons, 1);  // Ak74; MP5A is the backup
    EXPECT_TRUE(body->get_component<framework::FPSWalker>()->grounded);
    // The camera sits at the body with its eye height, the rig at the camera.
    EXPECT_LT(
        glm::distance(glm::vec2(camera->transform().position().x, camera->transform().position().z),
                      glm::vec2(body->transform().position().x, body->transform().position().z)),
        0.05f);
    EXPECT_GT(camera->transform().position().y, body->transform().position().y);
    EXPECT_EQ(armoury->transform().position(), camera->transform().position());

    // Held for one frame, so that it asks for one switch. The camera clip starts in that same
    // frame and is checked before more time runs.
    engine.input().press(engine::Key::Tab);
    engine.frame(kStep);
    engine.input().release(engine::Key::Tab);
    EXPECT_TRUE(camera->get_component<engine::Animation>()->is_playing("CameraSwitch"));
    seconds(1.0);
    // Slots 2 to 4 are passed over: beside the backup in slot 1, the Ak74 in slot 5 is the one
    // weapon owned.
    EXPECT_EQ(weapons->currentWeapon, 5);
    EXPECT_EQ(weapons->current_weapon()->zoom_fov, 15.0f);
    EXPECT_FALSE(weapons->weaponOrder[1]->active_self());

    // A drop throws the rifle's template and falls back to the backup.
    engine.input().press(engine::Key::G);
    engine.frame(kStep);
    engine.input().release(engine::Key::G);
    seconds(1.0);
    EXPECT_NE(engine.find("Drop_Ak74"), nullptr);
    EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST_F(PlayerRigPrefab, LeaningMovesThePivotAndItsColliderWhereASightLineFindsThem) {
    seconds(1.5);
    engine::GameObject* body = engine.find("FPS Player");
    auto* walker = body->get_component<framework::FPSWalker>();
    engine::GameObject* pivot = walker->lean_pivot.get();
    ASSERT_NE(pivot, nullptr);
    ASSERT_NE(walker->lean_collider.get(), nullptr);
    EXPECT_EQ(pivot->name(), "Lean Pivot");
    // The collider belongs to the pivot's own object, so moving the pivot carries it along.
    EXPECT_EQ(&walker->lean_collider->game_object(), pivot);
    // Measured from the body, so that a shift of the body itself does not count as leaning.
    const glm::vec3 upright = pivot->transform().position() - body->transform().position();

    engine.input().press(engine::Key::E);
    // The key stays down until the end of the test; the sight line below needs the pivot still
    // leaned out.
    seconds(0.6);
    const glm::vec3 leaned = pivot->transform().position() - body->transform().position();
    EXPECT_NEAR(walker->lean_amount, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(leaned, upright + body->transform().right() * walker->lean_distance),
                0.0f, 1e-3f);

    // A soldier's sight line toward the leaned head reaches the lean collider.
    auto* physics = engine.system<engine::PhysicsSystem>();
    const glm::vec3 target = pivot->transform().position();
    // The eye is 20 m from the pivot and the ray 30 m long, so it passes through the head and
    // beyond. All hits are searched, because another collider may lie nearer than the lean
    // collider.
    const glm::vec3 eye = target + glm::vec3(0.0f, 0.0f, 20.0f);
    bool seen = false;
    for (const engine::RaycastHit& hit :
         physics->raycast_all(eye, glm::normalize(target - eye), 30.0f, engine::kAllLayers, true))
        seen = seen || hit.collider == walker->lean_collider.get();
    EXPECT_TRUE(seen);
    engine.input().release(engine::Key::E);
}

// Peak-to-peak pitch and roll of the camera while running forward, at one frame rate.
glm::vec2 bob_swing(float fps) {
    register_all_types();
    engine::Engine engine{
        engine::EngineConfig{std::string(KESTREL_FIXTURE_DIR) + "/../../assets", 3}};
    // The fixture's systems without rendering, as the camera's transform is all that is read.
    engine.add_system(std::make_unique<engine::PhysicsSystem>());
    engine.add_system(std::make_unique<engine::AnimationSystem>());
    engine.add_system(std::make_unique<engine::AudioSystem>(engine));
    engine.add_system(std::make_unique<framework::PlayerRig>(engine));
    engine.load_scene_now(player_fixture("rig_scene.json"));
    const float dt = 1.0f / fps;
    const auto frames = [&](double s) {
        // Frames are counted from simulated time: two seconds are 60 frames at 30 fps and 480 at
        // 240 fps, so the runs compare equal stretches of running.
        const int n = static_cast<int>(s * fps + 0.5);
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    };
    // Two seconds to settle, then two of running before the first sample, so that setting off does
    // not widen the range.
    frames(2.0);
    engine.input().press(engine::Key::W);
    frames(2.0);
    engine::GameObject* camera = engine.find_with_tag("MainCamera");
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (int i = 0; i < static_cast<int>(2.0f * fps); ++i) {
        engine.frame(dt);
        const glm::vec3 e = camera->transform().local_euler_angles();
        // Taken as differences from 0, so that an angle given as 359 counts as -1. Raw, a swing
        // between 359 and 1 would measure 358 degrees instead of 2.
        const glm::vec2 angles{engine::delta_angle(0.0f, e.x), engine::delta_angle(0.0f, e.z)};
        low = glm::min(low, angles);
        high = glm::max(high, angles);
    }
    return high - low;
}

TEST(PlayerRigBob, TheCameraSwingsAsMuchAtThirtySixtyAndTwoHundredFortyFramesPerSecond) {
    const glm::vec2 at60 = bob_swing(60.0f);
    // A still camera would agree with itself at any rate, and the ratios below would divide by
    // zero. These bounds make sure there is a swing, and a moderate one.
    EXPECT_GT(at60.x, 0.3f) << "pitch";
    EXPECT_GT(at60.y, 0.3f) << "roll";
    EXPECT_LT(at60.x, 3.0f);
    EXPECT_LT(at60.y, 3.0f);
    for (float fps : {30.0f, 240.0f}) {
        SCOPED_TRACE(fps);
        const glm::vec2 swing = bob_swing(fps);
        // Compared as a ratio: if the pitch swings 1 degree at 60 fps, 0.85 to 1.15 passes at the
        // other rates.
        EXPECT_NEAR(swing.x / at60.x, 1.0f, 0.15f) << "pitch " << swing.x << " vs " << at60.x;
        EXPECT_NEAR(swing.y / at60.y, 1.0f, 0.15f) << "roll " << swing.y << " vs " << at60.y;
    }
}

}  // namespace
}  // namespace kw::player::testing

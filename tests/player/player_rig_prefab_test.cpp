#include <gtest/gtest.h>

#include "platform/engine/core/log.hpp"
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
        engine.load_scene_now(player_fixture("rig_scene.json"));
    }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kStep + 0.5); ++i)
            engine.frame(kStep);
    }

    engine::Engine engine{
        engine::EngineConfig{std::string(KESTREL_FIXTURE_DIR) + "/../../assets", 3}};
};

TEST_F(PlayerRigPrefab, LoadsSettlesAndSwitchesWeapons) {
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

    engine.input().press(engine::Key::Tab);
    engine.frame(kStep);
    engine.input().release(engine::Key::Tab);
    EXPECT_TRUE(camera->get_component<engine::Animation>()->is_playing("CameraSwitch"));
    seconds(1.0);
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

}  // namespace
}  // namespace kw::player::testing

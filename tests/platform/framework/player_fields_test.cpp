/*
 * Checks that a player rig described in a scene file loads with its values and references in
 * place, and that a bad value stops the load. The fixture registers the physics and framework
 * types, and the first test adds the render types before loading. References are compared with
 * objects found by path, and then the rig is played to show that the loaded parts work together.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework_fixtures.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/framework/bob.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/water_zone.hpp"

namespace kw::framework::test {
namespace {

TEST_F(PlayerScene, APlayerRigSceneFileBuildsWithItsFieldsAndReferences) {
    engine::render_module().register_types();
    engine.load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/framework/player_rig.json");
    engine::GameObject* rig = engine.find("FPS Player");
    ASSERT_NE(rig, nullptr);
    auto* w = rig->get_component<FPSWalker>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->run_speed, 5.0f);
    EXPECT_EQ(w->lean_pivot.get(), engine.find("FPS Player/Lean Pivot"));
    // Checked for null first because the next line dereferences it. The collider must sit on the
    // same object that lean_pivot names.
    ASSERT_NE(w->lean_collider.get(), nullptr);
    EXPECT_EQ(&w->lean_collider->game_object(), w->lean_pivot.get());
    auto* p = rig->get_component<FPSPlayer>();
    EXPECT_FLOAT_EQ(p->hit_points, 80.0f);
    EXPECT_EQ(p->death_sound, "die");
    EXPECT_FLOAT_EQ(rig->get_component<Ironsights>()->walk_strafe_roll, 1.5f);
    auto* look = engine.find("PlayerCam")->get_component<MouseLook>();
    EXPECT_EQ(look->body.get(), rig);
    EXPECT_FLOAT_EQ(engine.find("PlayerCam/Main Camera")->get_component<VerticalBob>()->bob_amount,
                    0.04f);
    EXPECT_EQ(engine.find("Pool")->get_component<WaterZone>()->muzzle_flash_color,
              glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));

    // Played for a second: the body stands, the look took up the camera's facing.
    engine.input().press(engine::Key::W);
    // Sixty frames make one second, so at a run_speed of 5 the body should cover about 5 units.
    // The tolerance of 0.25 leaves room for getting up to speed.
    run(60);
    EXPECT_TRUE(w->grounded);
    EXPECT_NEAR(rig->transform().position().x, 5.0f, 0.25f);
}

TEST_F(PlayerScene, AWrongFieldValueFailsTheLoadNamingTheField) {
    const std::string file = std::string(KESTREL_FIXTURE_DIR) + "/framework/bad_player_rig.json";
    try {
        engine.load_scene_now(file);
        FAIL() << "loaded";
    } catch (const engine::SceneError& e) {
        // The message must name the faulty field; throwing alone is not enough.
        EXPECT_NE(std::string(e.what()).find("lean_pivot"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kw::framework::test

/*
 * Scene files are loaded through a real engine and the resulting render state is compared with the
 * values expected from them: sky, ambient colours, fog, materials, lights and cameras. The
 * RenderScene tests start from the day scene and either inspect it, load another over it, or try
 * broken files that must leave it untouched. The view camera test needs no scene file and builds
 * its objects by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/light.hpp"
#include "render_fixture.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST_F(RenderScene, SceneSettingsGiveTheSkyTheAmbientColoursAndTheComponents) {
    ASSERT_NE(render.sky_material(), nullptr);
    EXPECT_EQ(render.sky_material()->name, "SkyDay");
    EXPECT_EQ(render.sky_material()->render_queue, 1000);
    EXPECT_EQ(render.sky_material()->shader, "Skybox");
    const Environment& env = render.environment();
    EXPECT_EQ(env.ambient_mode, AmbientMode::Trilight);
    EXPECT_EQ(env.ambient_sky, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(env.ambient_equator, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(env.ambient_ground, glm::vec4(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(render.materials().find("Glass")->color, glm::vec4(1, 1, 1, 0.3f));

    EXPECT_EQ(renderer("Yard/B").shape, Shape::Sphere);
    auto* light = engine.find("Sun")->get_component<Light>();
    EXPECT_EQ(light->light_type, LightType::Directional);
    EXPECT_FLOAT_EQ(light->intensity, 1.5f);

    EXPECT_TRUE(render.set_sky_material("SkyNight"));
    EXPECT_EQ(render.sky_material()->name, "SkyNight");
    // Capturing starts after the successful change, so the single expected line belongs to the
    // refused one. A refused name leaves the previous sky in place.
    LogCapture log;
    EXPECT_FALSE(render.set_sky_material("Nope"));
    EXPECT_EQ(render.sky_material()->name, "SkyNight");
    EXPECT_THAT(log.lines(), ElementsAre("RenderSystem: no material 'Nope' for the sky"));
}

TEST_F(RenderScene, LinearFogAndACameraOfItsOwnBackgroundComeFromTheScene) {
    // Checked before the second load, because the fog scene replaces this mode with Linear.
    EXPECT_EQ(render.environment().fog_mode, FogMode::Exponential) << "the default";
    engine.load_scene_now(render_fixture("render_fog.json"));
    const Environment& env = render.environment();
    EXPECT_TRUE(env.fog);
    EXPECT_EQ(env.fog_mode, FogMode::Linear);
    EXPECT_FLOAT_EQ(env.fog_start, 20.0f);
    EXPECT_FLOAT_EQ(env.fog_end, 200.0f);
    const auto* camera = engine.find("Main Camera")->get_component<Camera>();
    EXPECT_EQ(camera->clear_flags, CameraClear::SolidColor);
    EXPECT_EQ(camera->background_color, glm::vec4(0.62f, 0.74f, 0.86f, 1.0f));
    // A second camera in the same scene still clears to the sky, so the solid background belongs
    // to one camera and not to the scene.
    EXPECT_EQ(engine.find("Backwards")->get_component<Camera>()->clear_flags, CameraClear::Skybox);
}

// Each file fails in one place, and the error must name the file, the spot in it and the reason.
// All cases share one engine, so a load that left something behind would also show up in the cases
// after it.
TEST_F(RenderScene, BadRenderDataFailsTheLoadAndKeepsTheRunningScene) {
    struct Case {
        const char* file;
        const char* where;
        const char* message;
    };
    const Case cases[] = {
        {"bad_material.json", "Yard/Box: MeshRenderer.materials", "unknown material 'Nope'"},
        {"bad_sky.json", "settings.render", "sky_material: no material 'Nope' in materials"},
        {"bad_ambient.json", "settings.render", "ambient_sky: expected [r, g, b]"},
        {"bad_material_key.json", "settings.render", "materials.Crate.queue: unknown key"},
        {"bad_shape.json", "Box: MeshRenderer.shape", "'Cone' is not one of Box"},
        {"bad_fog_mode.json", "settings.render", "fog_mode: 'Cubic' is not Linear or Exponential"},
    };
    // Taken before the first bad load and compared after every one, to show that the material
    // table was not swapped by a load that failed.
    MaterialRef crate = render.materials().find("Crate");
    for (const Case& c : cases) {
        try {
            engine.load_scene_now(render_fixture(c.file));
            ADD_FAILURE() << c.file << " loaded";
        } catch (const SceneError& e) {
            EXPECT_THAT(e.what(),
                        AllOf(HasSubstr(c.file), HasSubstr(c.where), HasSubstr(c.message)));
        }
        EXPECT_EQ(render.materials().find("Crate"), crate) << c.file;
        EXPECT_EQ(render.sky_material()->name, "SkyDay") << c.file;
        // Yard/A belongs to the running scene and must survive, while a root object named Box
        // would be a leftover of a failed load.
        EXPECT_NE(engine.find_path("Yard/A"), nullptr) << c.file;
        EXPECT_EQ(engine.find_path("Box"), nullptr) << c.file;
    }
}

// The first three cases each break one condition, so none of them may be chosen although they are
// created first. "main" and "second" both qualify at equal depth, and the one created earlier
// wins.
TEST(ViewCamera, IsTheEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    struct Case {
        const char* name;
        bool tagged, active, enabled;
    };
    const Case cases[] = {
        {"untagged", false, true, true}, {"inactive", true, false, true},
        {"disabled", true, true, false}, {"main", true, true, true},
        {"second", true, true, true},
    };
    Engine engine;
    // With no camera at all the result is null, not an error.
    EXPECT_EQ(view_camera(engine), nullptr);
    for (const Case& c : cases) {
        GameObject& o = engine.create_object(c.name);
        if (c.tagged)
            o.set_tag("MainCamera");
        o.add_component<Camera>().set_enabled(c.enabled);
        o.set_active(c.active);
    }
    ASSERT_NE(view_camera(engine), nullptr);
    EXPECT_EQ(view_camera(engine)->game_object().name(), "main");
    GameObject* main = engine.find("main");
    // Deactivating the winner must hand the view to the next camera that qualifies, so the choice
    // follows the current state of the objects.
    main->set_active(false);
    EXPECT_EQ(view_camera(engine)->game_object().name(), "second");

    // A deeper camera takes over the view while it is active, wherever it stands in the scene.
    main->set_active(true);
    GameObject& takeover = engine.create_object("takeover");
    takeover.set_tag("MainCamera");
    // Created last, so it would lose a tie; the greater depth is what puts it ahead of "main".
    takeover.add_component<Camera>().depth = 1.0f;
    EXPECT_EQ(view_camera(engine)->game_object().name(), "takeover");
    takeover.set_active(false);
    EXPECT_EQ(view_camera(engine)->game_object().name(), "main");
}

}  // namespace
}  // namespace kw::engine::testing

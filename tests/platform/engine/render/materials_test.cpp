/*
 * Checks that renderers, the scene's material library and the draw order agree on which material
 * object is in use. Each test changes or replaces materials through one route, then reads them
 * back through another: a renderer's shared or instanced material, a lookup by name, or the order
 * of drawing. Each starts from the day scene; two of them go on to load the night scene in its
 * place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/core/log.hpp"
#include "render_fixture.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(RenderScene, RenderQueueChangeOfASharedMaterialReachesAllItsUsersButNotAnInstance) {
    MaterialRef instanced = renderer("Yard/B").instance_material();
    ASSERT_NE(instanced, nullptr);
    EXPECT_EQ(instanced->name, "Crate (Instance)");
    EXPECT_EQ(renderer("Yard/B").instance_material(), instanced);  // made once

    // This writes through A's pointer to the object that Stored and the library also hold. B took
    // its instance first, so it stays at 2000.
    renderer("Yard/A").shared_material()->render_queue = 3500;
    EXPECT_EQ(renderer("Yard/Stored").render_queue(), 3500);  // inactive users too
    EXPECT_EQ(render.materials().find("Crate")->render_queue, 3500);
    EXPECT_EQ(renderer("Yard/B").render_queue(), 2000);
    // B's second material is still the shared Glass.
    EXPECT_EQ(renderer("Yard/B").shared_materials().at(1), render.materials().find("Glass"));

    std::vector<std::string> order;
    // B's instance at 2000 comes first and A at 3500 last. The inactive Stored has the new queue
    // too but is not drawn.
    for (ShapeRenderer* r : draw_order(engine))
        order.push_back(r->game_object().name());
    EXPECT_THAT(order, ElementsAre("B", "Window", "A"));
}

TEST_F(RenderScene, SpawnedCopyTakesTheSharedMaterialOfTheRunningScene) {
    GameObject& copy = engine.spawn(*engine.find_path("Yard/A"), {}, {});
    EXPECT_EQ(copy.get_component<ShapeRenderer>()->shared_material(),
              render.materials().find("Crate"));

    // A copy naming a material this scene lacks draws without it.
    engine.load_scene_now(render_fixture("render_night.json"));
    GameObject& keeper = engine.create_object("Keeper");
    keeper.set_survives_scene_load(true);
    render.materials().add(Material{"Only", glm::vec4(1.0f), 2000, "Standard"});
    auto& r = keeper.add_component<ShapeRenderer>();
    r.set_shared_material(render.materials().find("Only"));
    // The keeper still holds Only, but the name no longer resolves in the library.
    render.materials() = MaterialLibrary();
    LogCapture log;
    GameObject& orphan = engine.spawn(keeper, {}, {});
    EXPECT_THAT(log.lines(),
                ElementsAre("MeshRenderer on " + orphan.path() + ": unknown material 'Only'"));
    EXPECT_TRUE(orphan.get_component<ShapeRenderer>()->shared_materials().empty());
}

TEST_F(RenderScene, NextSceneBindsToItsOwnMaterialsOfTheSameName) {
    MaterialRef day_crate = render.materials().find("Crate");
    engine.load_scene_now(render_fixture("render_night.json"));
    MaterialRef night_crate = renderer("A").shared_material();
    ASSERT_NE(night_crate, nullptr);
    EXPECT_NE(night_crate, day_crate);
    EXPECT_EQ(night_crate->render_queue, 2500);
    EXPECT_EQ(render.sky_material(), nullptr);
    EXPECT_EQ(render.environment().ambient_mode, AmbientMode::Flat);
}

}  // namespace
}  // namespace kw::engine::testing

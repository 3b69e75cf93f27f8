/*
 * Gives render tests an engine that already holds a RenderSystem before SetUp registers the render
 * types and loads the day scene. Types have to be registered before the load, and renderer()
 * expects a path that exists and carries a ShapeRenderer.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/render/shape_renderer.hpp"

namespace kw::engine::testing {

inline std::string render_fixture(const std::string& file) {
    return std::string(KESTREL_FIXTURE_DIR) + "/ui/" + file;
}

// An engine with a RenderSystem and the day scene loaded.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        render_module().register_types();
        engine.load_scene_now(render_fixture("render_day.json"));
    }
    ShapeRenderer& renderer(const char* path) const {
        return *engine.find_path(path)->get_component<ShapeRenderer>();
    }
    Engine engine;
    // Declared after `engine` because its initializer uses it; members are built in declaration
    // order.
    RenderSystem& render = engine.add_system(std::make_unique<RenderSystem>(engine));
};

}  // namespace kw::engine::testing

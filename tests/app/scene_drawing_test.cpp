/*
 * Renders a one-box scene in a real window and compares pixels of the screenshot with expected
 * colours, to check the camera's solid background and the linear fog. Each draw builds its own
 * window and engine, runs one frame and reads the picture back from a PNG. The unfogged picture
 * has to come first, because its box colour is the base from which the fogged colours are
 * computed.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/render/shape_renderer.hpp"
#include "platform/window/front_end.hpp"
#include "window_fixture.hpp"

namespace kw::app {
namespace {

using namespace testing;

constexpr glm::vec3 kBackground{0.2f, 0.6f, 0.3f};
constexpr glm::vec3 kFog{0.8f, 0.1f, 0.5f};

// A camera with a background of its own looks along +z at a white box `distance` metres away
// that fills the middle of the view, through linear fog from 20 to 200 m (or none).
class SceneDrawing : public Window {
protected:
    Picture draw(float distance, bool fog) {
        std::unique_ptr<window::FrontEnd> front;
        try {
            window::FrontEndConfig config;
            config.settings_file = dir / "settings.json";
            config.size = glm::ivec2(320, 180);
            config.paced = false;
            front = std::make_unique<window::FrontEnd>(config);
        } catch (const window::WindowUnavailable& e) {
            // Kept for the test to turn into a skip, since a machine without a usable window says
            // nothing about the drawing.
            unavailable = e.what();
            return {};
        }
        engine::Engine engine;
        engine::render_module().add_systems(engine);
        const nlohmann::json settings = {{"fog", fog},
                                         {"fog_mode", "Linear"},
                                         {"fog_start", 20},
                                         {"fog_end", 200},
                                         {"fog_color", {kFog.r, kFog.g, kFog.b}},
                                         {"ambient_mode", "Flat"},
                                         {"ambient_sky", {1, 1, 1}}};
        engine.system<engine::RenderSystem>()->read_settings(&settings);
        engine::GameObject& eye = engine.create_object("Camera");
        eye.set_tag("MainCamera");
        auto& camera = eye.add_component<engine::Camera>();
        // Lies beyond the farthest box used, whose back face is at 300 + 60 = 360 m.
        camera.far_clip = 1000.0f;
        camera.clear_flags = engine::CameraClear::SolidColor;
        camera.background_color = glm::vec4(kBackground, 1.0f);
        engine::GameObject& box = engine.create_object("Box");
        box.transform().set_position({0.0f, 0.0f, distance});
        // The size grows with the distance, so the box covers the same part of the view in each
        // picture. Its front face is half a size nearer than its centre: at 137.5 m the box is 55
        // m wide and its front is at 110 m.
        box.add_component<engine::ShapeRenderer>().size = glm::vec3(distance * 0.4f);
        engine.frame(1.0f / 60.0f);
        const fs::path shot = dir / "scene.png";
        if (const std::string error = front->present_with_screenshot(engine, {}, shot);
            !error.empty()) {
            ADD_FAILURE() << error;
            return {};
        }
        return read_png(shot);
    }
    std::string unavailable;
};

glm::ivec3 rgb(glm::vec3 c) {
    return glm::ivec3(glm::round(c * 255.0f));
}

// The channel that is furthest off decides, so small errors in several channels do not add up.
void expect_near(glm::ivec3 actual, glm::ivec3 expected, int within, const std::string& what) {
    const glm::ivec3 off = glm::abs(actual - expected);
    EXPECT_LE(std::max({off.x, off.y, off.z}), within)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") against ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(SceneDrawing, TheCamerasBackgroundAndLinearFogBetweenItsStartAndEnd) {
    const Picture clear = draw(10.0f, false);
    if (!unavailable.empty())
        GTEST_SKIP() << "no OpenGL 3.3 context here (" << unavailable << ")";
    ASSERT_EQ(clear.width, 320);
    expect_near(clear.at(5, 5), rgb(kBackground), 1, "the background, with no sky drawn");
    // Taken from the picture rather than computed, so the expected colours need no model of the
    // lighting.
    const glm::ivec3 lit = clear.at(160, 90);
    ASSERT_GT(lit.r + lit.g + lit.b, 300) << "the box is lit";

    // The share is (front - 20) / 180, held to 0 .. 1: fronts at 8, 110 and 240 m give 0, 0.5 and
    // 1, which covers fog not yet begun, halfway and complete.
    const struct {
        float distance;
        float fog;  // the fog's share of the box's colour, 0.8 x distance away at its front
    } cases[] = {{10.0f, 0.0f}, {137.5f, 0.5f}, {300.0f, 1.0f}};
    for (const auto& c : cases) {
        const Picture p = draw(c.distance, true);
        ASSERT_EQ(p.width, 320) << c.distance;
        const glm::vec3 expected = glm::mix(glm::vec3(lit), glm::vec3(rgb(kFog)), c.fog);
        expect_near(p.at(160, 90), glm::ivec3(glm::round(expected)), 4,
                    "at " + std::to_string(c.distance) + " m");
        expect_near(p.at(5, 5), rgb(kBackground), 1, "the background is not fogged");
    }
}

}  // namespace
}  // namespace kw::app

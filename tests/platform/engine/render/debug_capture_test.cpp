/*
 * Checks what RenderSystem holds on to without drawing: debug shapes, which last until the next
 * frame, and screenshot requests, which wait until they are taken. A small component submits
 * shapes from its update and from the gizmo pass.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/core/log.hpp"
#include "render_fixture.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Draws a line in Update and a sphere in the gizmo pass.
class Drawer : public Component {
public:
    std::function<void()> during_update;

protected:
    void update() override {
        if (during_update)
            during_update();
    }
    void on_draw_gizmos() override {
        // The negative radius is on purpose: the test expects it to be stored as 0.
        engine().system<RenderSystem>()->debug_sphere({0, 1, 0}, -2.0f, {1, 0, 0, 1});
    }
};

TEST(DebugShapes, ShapesOfAFrameAndItsGizmoPassLastUntilTheNextFrame) {
    Engine engine;
    auto& render = engine.add_system(std::make_unique<RenderSystem>(engine));
    auto& drawer = engine.create_object("Drawer").add_component<Drawer>();
    drawer.during_update = [&] { render.debug_ray({0, 0, 0}, {0, 0, 2}, {0, 1, 0, 1}); };
    engine.frame(0.02f);
    // The gizmo pass adds to the list the frame has filled, so the line comes first and the sphere
    // second.
    engine.draw_gizmos();
    const auto& shapes = render.debug_shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].kind, DebugShape::Kind::Line);
    EXPECT_EQ(shapes[0].b, glm::vec3(0, 0, 2));
    EXPECT_EQ(shapes[1].kind, DebugShape::Kind::Sphere);
    EXPECT_EQ(shapes[1].radius, 0.0f);

    drawer.during_update = nullptr;
    // Nothing is submitted this time, as the callback is empty and no gizmo pass follows, so an
    // empty list shows that the frame dropped the old shapes.
    engine.frame(0.02f);
    EXPECT_THAT(render.debug_shapes(), IsEmpty());
}

TEST(ScreenCapture, HeadlessRequestIsKeptAndLogged) {
    Engine engine;
    auto& render = engine.add_system(std::make_unique<RenderSystem>(engine));
    LogCapture log;
    // A multiplier of 0 is stored as 1, as the taken request shows below.
    capture_screenshot(engine, "shots/a0.png", 0);
    EXPECT_THAT(log.lines(), ElementsAre("Screenshot shots/a0.png not written: no renderer is "
                                         "attached"));
    render.set_renderer_attached(true);
    capture_screenshot(engine, "shots/a1.png", 3);
    // Still the one line from before: with a renderer attached, a request logs nothing.
    EXPECT_EQ(log.lines().size(), 1u);

    const auto taken = render.take_captures();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].resolution_multiplier, 1);
    EXPECT_EQ(taken[1].file, "shots/a1.png");
    EXPECT_EQ(taken[1].resolution_multiplier, 3);
    EXPECT_THAT(render.pending_captures(), IsEmpty());
}

}  // namespace
}  // namespace kw::engine::testing

#include "platform/window/world_bars.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"

namespace kw::window {
namespace {

glm::vec3 centre(const ShapeInstance& bar) {
    return glm::vec3(bar.model[3]);
}

// World x of the bar's left or right end.
float end(const ShapeInstance& bar, float side) {
    return (centre(bar) + side * 0.5f * glm::vec3(bar.model[0])).x;
}

engine::Slider& slider(engine::Engine& engine, const char* name, engine::GameObject* parent,
                       float value) {
    engine::GameObject& o = engine.create_object(name, parent);
    auto& s = o.add_component<engine::Slider>();
    s.max_value = 100.0f;
    s.value = value;
    return s;
}

// A soldier 40 m ahead with a bar over its head, seen from the origin; beside it the bars that
// are not the world's: on a canvas, or switched off.
TEST(WorldBars, AWorldSliderShowsItsShareFromTheLeftFacingTheCamera) {
    engine::Engine engine;
    engine::GameObject& eye = engine.create_object("Eye");
    engine::GameObject& soldier = engine.create_object("Soldier");
    soldier.transform().set_position({0.0f, 0.0f, 40.0f});
    slider(engine, "HealthBar", &soldier, 30.0f)
        .game_object()
        .transform()
        .set_local_position({0.0f, 2.0f, 0.0f});
    engine::GameObject& canvas = engine.create_object("Canvas");
    canvas.add_component<engine::Canvas>();
    slider(engine, "Volume", &canvas, 50.0f);
    slider(engine, "Hidden", nullptr, 50.0f).game_object().set_active(false);

    std::vector<ShapeInstance> bars;
    world_bars(engine, eye.transform(), bars);
    ASSERT_EQ(bars.size(), 2u) << "a plate and its fill, for the soldier's bar only";
    const ShapeInstance& plate = bars[0];
    const ShapeInstance& fill = bars[1];
    EXPECT_NEAR(glm::distance(centre(plate), glm::vec3(0.0f, 2.0f, 40.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(plate.params.w, 1.0f) << "unlit";
    EXPECT_LT(centre(fill).z, centre(plate).z) << "the fill stands in front of the plate";
    const float inner =
        end(plate, 1.0f) - end(plate, -1.0f) - 2.0f * (end(fill, -1.0f) - end(plate, -1.0f));
    EXPECT_NEAR(end(fill, 1.0f) - end(fill, -1.0f), 0.3f * inner, 1e-4f);

    // Seen from the side, the bar turns to face the camera.
    eye.transform().set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    bars.clear();
    world_bars(engine, eye.transform(), bars);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(std::abs(glm::normalize(glm::vec3(bars[0].model[0])).z), 1.0f, 1e-4f);

    // An empty bar is a plate alone.
    engine.find_path("Soldier/HealthBar")->get_component<engine::Slider>()->value = 0.0f;
    bars.clear();
    world_bars(engine, eye.transform(), bars);
    EXPECT_EQ(bars.size(), 1u);
}

}  // namespace
}  // namespace kw::window

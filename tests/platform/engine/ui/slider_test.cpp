/*
 * Checks how a slider holds its value, first in a loaded scene with a handler bound to it, then on
 * bare components driven by a table of limits and inputs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/ui/slider.hpp"
#include "recorder.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Sliders, SceneValueIsHeldInRangeWithoutCallingTheHandler) {
    register_ui_test_types();
    Engine engine;
    engine.load_scene_now(std::string(KESTREL_FIXTURE_DIR) + "/ui/menu.json");
    auto* slider = engine.find_path("Canvas/Volume")->get_component<Slider>();
    auto* recorder = engine.find_path("Canvas/Manager")->get_component<Recorder>();
    // The upper limit is 10, as the drag to 12 below also shows; loading stores the held value
    // without reporting a change.
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    EXPECT_THAT(recorder->calls, IsEmpty());

    slider->set_value(4.0f);
    slider->set_value(4.0f);  // no change, no call
    EXPECT_TRUE(drag_slider(engine, "Canvas/Volume", 12.0f));
    // Three settings give two calls: 10 to 4 is a change, 4 to 4 is none, and the drag to 12 is
    // held at 10, which is a change again.
    EXPECT_THAT(recorder->calls, ElementsAre("Volume 4.000000", "Volume 10.000000"));

    slider->interactable = false;
    LogCapture log;
    EXPECT_FALSE(drag_slider(engine, "Canvas/Volume", 1.0f));
    EXPECT_THAT(log.lines(), ElementsAre("Slider Canvas/Volume is not selectable"));
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
}

TEST(Sliders, SetValueClampsAndRounds) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // Limits may come in either order: 10..0 set to 15 still gives 10. In 0.2..0.8, rounding the
    // held 0.8 would give 1, outside the range.
    const Case cases[] = {
        {0, 10, false, 15, 10},           {0, 10, false, -3, 0},   {0, 10, false, 4.5f, 4.5f},
        {0, 10, true, 4.6f, 5},           {0, 10, true, 9.7f, 10}, {10, 0, false, 15, 10},
        {0.2f, 0.8f, true, 0.9f, 0.8f},    // no whole number inside: held, not rounded
        {0, 10, false, std::nanf(""), 7},  // NaN is ignored
    };
    Engine engine;
    for (const Case& c : cases) {
        auto& s = engine.create_object("Slider").add_component<Slider>();
        s.min_value = c.min;
        s.max_value = c.max;
        s.whole_numbers = c.whole;
        // The start value differs from every expected result except the NaN row's, where staying
        // at 7 is the point.
        s.value = 7;
        s.set_value(c.set);
        EXPECT_FLOAT_EQ(s.value, c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

}  // namespace
}  // namespace kw::engine::testing

/*
 * Checks that a label's alignment, given by name in a scene file, reaches its Text component as
 * the matching enum value, and that an unknown name stops the load with an error that says where
 * it is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "recorder.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

const std::string kUiDir = std::string(KESTREL_FIXTURE_DIR) + "/ui/";

TEST(TextAlign, LabelsTakeTheirAlignmentByNameAndAnUnknownOneFailsTheLoad) {
    register_ui_test_types();
    Engine engine;
    engine.load_scene_now(kUiDir + "text_align.json");
    auto align = [&](const char* path) {
        return engine.find_path(path)->get_component<Text>()->align;
    };
    EXPECT_EQ(align("Left"), TextAlign::Left);
    EXPECT_EQ(align("Right"), TextAlign::Right);
    EXPECT_EQ(align("Plain"), TextAlign::Center);
    try {
        engine.load_scene_now(kUiDir + "bad_align.json");
        // Reached when the load returns without throwing, which would otherwise pass unnoticed.
        ADD_FAILURE() << "bad_align.json loaded";
    } catch (const SceneError& e) {
        // The message has to name the file, the object and field, the accepted values and the one
        // found.
        EXPECT_THAT(e.what(),
                    AllOf(HasSubstr("bad_align.json"), HasSubstr("Label: Text.align: "),
                          HasSubstr(R"(expected "left", "center" or "right", got "middle")")));
    }
}

}  // namespace
}  // namespace kw::engine::testing

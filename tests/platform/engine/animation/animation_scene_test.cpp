/*
 * Loads animation components from scene files through a whole engine and checks both the good path
 * and the refusals. The good scene is followed from its loaded clip states, through frames that
 * write curve values into a component, to a state change set off by a boolean. The bad scenes must
 * throw a SceneError whose text leads the reader to the file, object, component and cause. One bad
 * scene is a fixture on disk; the others are written out by the test itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "animation_fixtures.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::HasSubstr;

std::string fixture(const char* name) {
    return std::string(KESTREL_FIXTURE_DIR) + "/animation/" + name;
}

using AnimationSceneFile = AnimationScene;

// The default clip must already be playing when the load returns, before a frame has run.
TEST_F(AnimationSceneFile, ClipsCurvesAndStatesLoadAndTheDefaultClipPlays) {
    engine.load_scene_now(fixture("camera_rig.json"));
    GameObject* camera = engine.find("Player/Camera");
    ASSERT_NE(camera, nullptr);
    auto* anim = camera->get_component<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->clips.size(), 2u);
    EXPECT_TRUE(anim->is_playing("CameraSwitch"));
    EXPECT_FALSE(anim->is_playing("Idle"));
    const ClipState* s = anim->state("CameraSwitch");
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->length, 0.5f);
    EXPECT_FLOAT_EQ(s->speed, 2.0f);
    EXPECT_EQ(s->layer, 1);
    EXPECT_EQ(s->wrap_mode, WrapMode::ClampForever);
    EXPECT_EQ(anim->state("Idle")->wrap_mode, WrapMode::Loop);

    // Speed 2: one frame of 1/8 s is a quarter second of clip. Keys given out of order are
    // sorted.
    engine.frame(kStep);
    auto* kick = camera->get_component<Recoil>();
    EXPECT_FLOAT_EQ(kick->amount, 1.0f);
    EXPECT_FLOAT_EQ(kick->yaw, 0.0f);
    // Three frames in all make 0.375 s, or 0.75 s of clip at speed 2, beyond the length of 0.5 s.
    frames(2);  // past the end: ClampForever holds the last keys
    EXPECT_FLOAT_EQ(kick->amount, 0.0f);
    EXPECT_FLOAT_EQ(kick->yaw, -2.0f);
    EXPECT_TRUE(anim->is_playing("CameraSwitch"));

    auto* animator = camera->get_component<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->current_state(0), "Idle");
    EXPECT_EQ(animator->current_state(1), "Aim");
    // The state has to change within the single frame that follows the boolean.
    animator->set_bool("dead", true);
    engine.frame(kStep);
    EXPECT_EQ(animator->current_state(0), "Fall");
}

TEST_F(AnimationSceneFile, BadCurveTargetFailsTheLoadNamingTheField) {
    try {
        engine.load_scene_now(fixture("bad_curve_target.json"));
        // FAIL leaves the test body at once, so the object count below is checked only after the
        // expected error.
        FAIL() << "the scene loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr("bad_curve_target.json: Camera: Animation.clips"));
        EXPECT_THAT(e.what(), HasSubstr("Recoil has no field 'kickAmount'"));
    }
    // A load that fails must leave no half-built objects behind in the engine.
    EXPECT_EQ(engine.object_count(), 0u);
}

TEST_F(AnimationSceneFile, MalformedClipsAndStatesFailTheLoad) {
    struct Case {
        const char* component;  // the component entry of the one object "Rig"
        const char* message;
    };
    const Case cases[] = {
        {R"({"type": "Animation", "clips": [{"name": "K", "curves": [{"target": "Nope.amount"}]}]})",
         "no component type 'Nope'"},
        {R"({"type": "Animation", "clips": [{"name": "K", "curves": [{"target": "Recoil.steps"}]}]})",
         "the field is not a float"},
        {R"({"type": "Animation", "clips": [{"name": "K", "curves": [{"target": "amount"}]}]})",
         "is not \"Type.field\""},
        {R"({"type": "Animation", "clips": [{"name": "K", "curves": [{"target": "Recoil.amount", "keys": [[0]]}]}]})",
         "expected [time, value]"},
        {R"({"type": "Animation", "clips": [{"name": "K", "wrap": "Bounce"}]})",
         "'Bounce' is not Once, Loop or ClampForever"},
        {R"({"type": "Animation", "clips": [{"name": "K", "lenght": 1}]})",
         "unknown key 'lenght' in a clip"},
        {R"({"type": "Animation", "clips": [{"length": 1}]})", "a clip without \"name\""},
        {R"({"type": "Animation", "clips": [{"name": "K", "length": -1}]})", "length below 0"},
        {R"({"type": "Animator", "states": [{"name": "Idle", "layer": -1}]})", "layer below 0"},
        {R"({"type": "Animator", "transitions": [{"from": "Idle", "to": "Run"}]})",
         "without \"parameter\""},
    };
    const auto file = std::filesystem::path(KESTREL_TEST_BINARY_DIR) / "bad_animation.json";
    // Each case overwrites the same file, and ADD_FAILURE lets the remaining cases run after one
    // that loads by mistake.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Recoil comes first on the object, then the case's component, and the tail closes the
        // component list, the object, the object list and the root. The unnamed stream is closed
        // at the end of this statement, so the whole text is on disk before the load reads it.
        std::ofstream(file) << R"({"objects": [{"name": "Rig", "components": [{"type": "Recoil"}, )"
                            << c.component << "]}]}";
        try {
            engine.load_scene_now(file.string());
            ADD_FAILURE() << "the scene loaded";
        } catch (const SceneError& e) {
            // The shared prefix "Anim" fits both Animation and Animator, so one check serves both
            // kinds of case.
            EXPECT_THAT(e.what(), HasSubstr("bad_animation.json: Rig: Anim"));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

}  // namespace
}  // namespace kw::engine::testing

/*
 * Checks where a field of view setting ends up when it is applied. The first call writes it to the
 * camera; a later change goes to the sights when the scene has them, and to the camera when it has
 * not.
 */
#include <gtest/gtest.h>

#include "app/field_of_view.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/ironsights.hpp"

namespace kw::app {
namespace {

class FieldOfViewSetting : public ::testing::Test {
protected:
    engine::Camera& camera() {
        engine::GameObject& o = engine.create_object("Camera");
        o.set_tag("MainCamera");
        return o.add_component<engine::Camera>();
    }
    engine::Engine engine;
    FieldOfView fov;
};

TEST_F(FieldOfViewSetting, ANewCameraTakesTheSettingAndAChangeWhilePlayingGoesToTheSights) {
    engine::Camera& cam = camera();
    auto& sights = engine.create_object("Rig").add_component<framework::Ironsights>();
    fov.apply(engine, 70.0f);
    EXPECT_FLOAT_EQ(cam.field_of_view, 70.0f);
    // The sights pick up their default from the camera during a frame, so one has to run after the
    // first apply.
    engine.frame(0.02f);
    EXPECT_FLOAT_EQ(sights.default_fov(), 70.0f) << "the sights start from the camera";

    cam.set_field_of_view(40.0f);  // zoomed in
    // The same 70 again must count as no change, or applying the setting repeatedly would undo the
    // zoom.
    fov.apply(engine, 70.0f);
    EXPECT_FLOAT_EQ(cam.field_of_view, 40.0f) << "an unchanged setting leaves the zoom alone";
    fov.apply(engine, 90.0f);
    EXPECT_FLOAT_EQ(sights.default_fov(), 90.0f);
    EXPECT_FLOAT_EQ(cam.field_of_view, 40.0f) << "the sights ease to it";
}

TEST_F(FieldOfViewSetting, WithoutSightsAChangeGoesToTheCamera) {
    engine::Camera& cam = camera();
    fov.apply(engine, 70.0f);
    // Only this second call is a change of setting; the one before it was the camera's first.
    fov.apply(engine, 85.0f);
    EXPECT_FLOAT_EQ(cam.field_of_view, 85.0f);
}

}  // namespace
}  // namespace kw::app

/*
 * Applies the field of view when the camera or the value changes, remembering both between calls.
 */
#include "app/field_of_view.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/ironsights.hpp"

namespace kw::app {

void FieldOfView::apply(engine::Engine& engine, float degrees) {
    engine::Camera* camera = engine::view_camera(engine);
    if (camera == nullptr)
        return;
    // A different camera gets the value directly, even when the number is the same as before, and
    // nothing goes to the sights in that call.
    if (camera != last_.get()) {
        last_ = engine::Ref<engine::Camera>(camera);
        degrees_ = degrees;
        camera->set_field_of_view(degrees);
        return;
    }
    if (degrees == degrees_)
        return;
    degrees_ = degrees;
    if (auto* sights = engine.find_object_of_type<framework::Ironsights>())
        sights->set_default_fov(degrees);
    else
        camera->set_field_of_view(degrees);
}

}  // namespace kw::app

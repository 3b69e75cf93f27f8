/*
 * Chooses the camera that supplies the view by searching the tagged objects afresh on each call,
 * and ties the camera's fields to their names in scene data.
 */
#include "platform/engine/render/camera.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/render_data.hpp"

namespace kw::engine {

void Camera::set_field_of_view(float degrees) {
    // The field is public, so code that writes it directly skips this clamp.
    field_of_view = std::clamp(degrees, 1.0f, 179.0f);
}

Camera* view_camera(const Engine& engine) {
    Camera* best = nullptr;
    for (GameObject* o : engine.find_all_with_tag("MainCamera")) {
        for (Camera* c : o->get_components<Camera>()) {
            // The strict comparison keeps the earlier of equals: depths 0, 5 and 5 give the second
            // camera.
            if (c->is_active_and_enabled() && (best == nullptr || c->depth > best->depth))
                best = c;
        }
    }
    return best;
}

void Camera::register_type(TypeRegistry& types) {
    types.add<Camera>("Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth)
        .field("clear_flags", &Camera::clear_flags)
        .field("background_color", &Camera::background_color)
        .field("render_scale", &Camera::render_scale)
        .field("redraw_rate", &Camera::redraw_rate);
}

}  // namespace kw::engine

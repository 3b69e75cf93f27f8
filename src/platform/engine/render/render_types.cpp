/*
 * Enters the render components in the global type table, pairing each scene name with a C++ type
 * and each field name with a pointer to a member. The strings belong to the scene format, so they
 * can differ from the C++ names: ShapeRenderer goes in as "MeshRenderer".
 */
#include "platform/engine/render/render_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/render_data.hpp"

namespace kw::engine {

void register_render_types() {
    auto& types = TypeRegistry::global();
    // The private materials_ can be named here because ShapeRenderer declares this function a
    // friend.
    types.add<ShapeRenderer>("MeshRenderer")
        .field("shape", &ShapeRenderer::shape)
        .field("size", &ShapeRenderer::size)
        .field("radius", &ShapeRenderer::radius)
        .field("height", &ShapeRenderer::height)
        .field("color", &ShapeRenderer::color)
        .field("visible", &ShapeRenderer::visible)
        .field("materials", &ShapeRenderer::materials_);
    types.add<Camera>("Camera")
        .field("field_of_view", &Camera::field_of_view)
        .field("near_clip", &Camera::near_clip)
        .field("far_clip", &Camera::far_clip)
        .field("depth", &Camera::depth);
    types.add<Light>("Light")
        .field("light_type", &Light::light_type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spot_angle", &Light::spot_angle);
}

}  // namespace kw::engine

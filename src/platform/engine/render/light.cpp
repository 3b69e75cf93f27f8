/*
 * Ties the fields of a light to their names in scene data; the codec in render_data.hpp turns the
 * light type into a name and back.
 */
#include "platform/engine/render/light.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/render/render_data.hpp"

namespace kw::engine {

void Light::register_type(TypeRegistry& types) {
    types.add<Light>("Light")
        .field("light_type", &Light::light_type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spot_angle", &Light::spot_angle);
}

}  // namespace kw::engine

#pragma once

#include <glm/glm.hpp>

#include "platform/engine/core/component.hpp"

namespace kw::engine {

enum class LightType { Directional, Point, Spot };

// A light on its object (scene type "Light"). Directional lights shine along the object's
// forward axis; point and spot lights reach `range` metres.
class Light : public Component {
public:
    LightType light_type = LightType::Directional;  // "type" names the component in scene data
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;       // metres
    float spot_angle = 30.0f;  // degrees, full cone

    // Registers the scene type "Light": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

}  // namespace kw::engine

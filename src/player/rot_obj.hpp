#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}

namespace kw::player {

// Keeps its object orbiting a target about the world vertical axis (scene type "rotObj").
class rotObj : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // centre of the orbit; required by the scene
    float rotationangle = 0.0f;              // degrees per frame, not per second

    // Registers the scene type "rotObj": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void update() override;
};

}  // namespace kw::player

#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/core/component.hpp"

namespace kw::framework {

// A body of water (scene type "WaterZone"), on an object with a trigger collider. When the
// player's body (the object carrying FPSWalker) enters, the movement swims and the weapon
// inventory's water muzzle-flash colour becomes muzzle_flash_color; leaving clears both (the
// colour to 0, 0, 0, 0). Other colliders, the lean collider included, are ignored.
class WaterZone : public engine::Component {
public:
    glm::vec4 muzzle_flash_color{0.5f, 0.6f, 0.7f, 0.5f};  // r, g, b, a in 0..1

    // Registers the scene type "WaterZone": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;

private:
    void set_inside(engine::Collider& other, bool inside);
};

}  // namespace kw::framework

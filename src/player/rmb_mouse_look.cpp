/*
 * Turns the object by mouse movement for as long as the look action is held, and leaves it
 * untouched on other frames. The mode in axes picks the path: MouseX adds a relative turn, while
 * the other two rebuild the local angles from rotationY, which update accumulates from frame to
 * frame.
 */
#include "player/rmb_mouse_look.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"

namespace kw::player {

void RMBMouseLook::start() {
    // A body that tumbles would fight the look.
    if (auto* body = get_component<engine::Rigidbody>())
        body->freeze_rotation = true;
}

void RMBMouseLook::update() {
    engine::Input& input = engine().input();
    if (!input.action(engine::Action::LookAround))
        return;
    const float mx = input.axis("Mouse X");
    const float my = input.axis("Mouse Y");
    engine::Transform& t = transform();
    switch (axes) {
        case RotationAxes::MouseX:
            t.rotate({0.0f, mx * sensitivityX, 0.0f});
            break;
        case RotationAxes::MouseXAndY: {
            // Yaw is read back from the transform, so turns made elsewhere are kept; pitch comes
            // from rotationY alone.
            const float yaw = t.local_euler_angles().y + mx * sensitivityX;
            // The sum is clamped, not just the step: 50 plus 1 * 15 gives 65, is held at 60 and
            // applied as pitch -60.
            rotationY = std::clamp(rotationY + my * sensitivityY, minimumY, maximumY);
            t.set_local_euler_angles({-rotationY, yaw, 0.0f});
            break;
        }
        case RotationAxes::MouseY:
            rotationY = std::clamp(rotationY + my * sensitivityY, minimumY, maximumY);
            t.set_local_euler_angles({-rotationY, t.local_euler_angles().y, 0.0f});
            break;
    }
}

void RMBMouseLook::register_type(engine::TypeRegistry& types) {
    types.add<RMBMouseLook>("RMBMouseLook")
        .field("axes", &RMBMouseLook::axes)
        .field("sensitivityX", &RMBMouseLook::sensitivityX)
        .field("sensitivityY", &RMBMouseLook::sensitivityY)
        .field("minimumX", &RMBMouseLook::minimumX)
        .field("maximumX", &RMBMouseLook::maximumX)
        .field("minimumY", &RMBMouseLook::minimumY)
        .field("maximumY", &RMBMouseLook::maximumY);
}

}  // namespace kw::player

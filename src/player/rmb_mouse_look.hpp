#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::player {

// Which mouse axes turn the object.
enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

// Look-around while the LookAround action (the right mouse button) is held (scene type
// "RMBMouseLook"). Angles are degrees; the vertical angle is kept within minimumY..maximumY and
// applied inverted as pitch.
class RMBMouseLook : public engine::Component {
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;  // degrees per unit of "Mouse X"
    float sensitivityY = 15.0f;  // degrees per unit of "Mouse Y"
    float minimumX = -360.0f;    // declared only: the yaw is not limited
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;

    // Registers the scene type "RMBMouseLook": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    float rotationY = 0.0f;
};

}  // namespace kw::player

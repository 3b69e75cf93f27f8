#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}  // namespace kw::engine

namespace kw::framework {

// Mouse look (scene type "MouseLook"): turns the body about the world's vertical axis and the
// camera about its sideways axis from the InputControl's look_x / look_y (the engine's mouse
// axes when the body has no InputControl). Disable the component to freeze the view; on
// enabling it takes up the current orientation, so a scene may turn the camera first.
// Sensitivity shrinks with the field of view of the camera it pitches, so a scope does not multiply
// it. Nothing turns while the player is dead or the time scale is 0.
class MouseLook : public engine::Component {
public:
    float sensitivity_x = 2.0f;  // degrees per axis unit
    float sensitivity_y = 2.0f;
    float min_pitch = -80.0f;  // degrees, negative looks down
    float max_pitch = 80.0f;
    engine::Ref<engine::GameObject> body;    // turned about world Y; the player's body when unset
    engine::Ref<engine::GameObject> camera;  // pitched; this object when unset

    // Current view, degrees: yaw clockwise seen from above, pitch positive up.
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Sets the view at once (clamped pitch).
    void set_view(float yaw_degrees, float pitch_degrees);

    // Registers the scene type "MouseLook": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void update() override;

private:
    void resolve();
    void apply();

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float base_fov_ = 0.0f;
};

}  // namespace kw::framework

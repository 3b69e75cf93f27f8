#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class Camera;
class GameObject;
}  // namespace kw::engine

namespace kw::framework {

class WeaponBehavior;

// The sights (scene type "Ironsights"), on the player's body. Zooms while the input's zoom is
// held and the current weapon can zoom (not while reloading, sprinting, switching or dead):
// sets the player's `zoomed`, eases the sights camera's field of view to the weapon's zoom field
// of view and back, and eases the gun's object to zoom_pos or hip_pos, lowered by the
// inventory's switch_move and the camera kick's landing jump_amount.
class Ironsights : public engine::Component {
public:
    bool reloading = false;  // follows the gun's "Reload" routine every frame
    float switch_move =
        0.0f;  // metres the gun is lowered for a weapon switch (set by the inventory)
    float jump_amount = 0.0f;         // landing dip of the gun, written by the camera kick
    float sprint_strafe_roll = 2.0f;  // camera roll factor for strafing while sprinting
    float walk_strafe_roll = 1.0f;    // the same while walking

    engine::Ref<engine::GameObject> gun_obj;        // the current weapon's object
    engine::Ref<engine::GameObject> gun_transform;  // the object moved for aiming (often gun_obj)
    engine::Ref<WeaponBehavior> gun;                // the current weapon

    glm::vec3 hip_pos{0.0f};    // local position of gun_transform from the hip
    glm::vec3 zoom_pos{0.0f};   // local position while zoomed
    float gun_speed = 12.0f;    // easing rate of the gun position, per second
    float zoom_speed = 10.0f;   // easing rate of the field of view, per second
    float switch_speed = 6.0f;  // metres per second the switch lowering follows switch_move
    std::string zoom_in_sound;  // clip names played on the body's audio source; empty: silent
    std::string zoom_out_sound;

    // Field of view of the sights camera when not zoomed, degrees (taken at start). A new value
    // is eased to like a zoom when the sights are not zoomed.
    float default_fov() const { return default_fov_; }
    void set_default_fov(float degrees) { default_fov_ = degrees; }

    // Registers the scene type "Ironsights": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;

private:
    bool wants_zoom() const;
    // The camera the sights zoom: the first below the body (the rig camera), else the view
    // camera.
    engine::Camera* sights_camera() const;

    float default_fov_ = 60.0f;
    float switch_offset_ = 0.0f;
};

}  // namespace kw::framework

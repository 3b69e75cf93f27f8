#pragma once

#include <glm/glm.hpp>

#include "platform/engine/core/component.hpp"

namespace kw::engine {

class Engine;

// What a camera's picture starts from: the scene's sky (its sky material, or the ambient sky
// colour without one), or the camera's own background colour with no sky drawn.
enum class CameraClear { Skybox, SolidColor };

// A view into the scene from its object, looking along the object's forward axis (scene type
// "Camera").
class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical, degrees, 1..179
    float near_clip = 0.3f;       // metres
    float far_clip = 1000.0f;     // metres
    float depth = 0.0f;           // cameras with a higher depth draw later, on top
    CameraClear clear_flags = CameraClear::Skybox;
    glm::vec4 background_color{0.19f, 0.3f, 0.47f, 1.0f};  // for SolidColor
    // The share of the window's width and height the view is drawn at, then stretched over the
    // window (0.1..1): cheaper and softer, for a backdrop behind panels.
    float render_scale = 1.0f;
    // For a view drawn smaller (render_scale below 1): how many times a second of the unscaled
    // clock it is drawn anew at most, the last picture stretched again in between; 0 is every
    // frame. A slow camera over a still scene needs few.
    float redraw_rate = 0.0f;

    // Held within 1..179 degrees.
    void set_field_of_view(float degrees);

    // Registers the scene type "Camera": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// The view camera, the one the view is drawn and heard from: of the enabled cameras on active
// objects tagged "MainCamera", the one with the highest depth (the first of equals), or nullptr.
// A camera that takes over the view for a while (the kill camera) is one of higher depth that
// is activated.
Camera* view_camera(const Engine& engine);

}  // namespace kw::engine

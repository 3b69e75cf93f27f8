#pragma once

#include <glm/vec3.hpp>

#include "platform/engine/core/component.hpp"

namespace kw::framework {

// The walking rhythm both bob components share: a phase that advances with the body's
// horizontal speed while it is on the ground, and a strength that eases to 0 when it stops.
struct BobCycle {
    float phase = 0.0f;     // radians
    float strength = 0.0f;  // 0 at rest; 1 at run_speed

    // Advances by dt seconds at `speed` m/s; `reference_speed` gives strength 1.
    void advance(float dt, float speed, float reference_speed, bool grounded,
                 float steps_per_metre);
};

// Horizontal head bob (scene type "HorizontalBob"), on the camera or the player. Every frame it
// writes the sideways offset to the BobReceiver on the rig camera: 0 while standing still.
class HorizontalBob : public engine::Component {
public:
    float bob_amount = 0.05f;      // metres at run speed
    float steps_per_metre = 0.7f;  // sway cycles per metre walked

    // Registers the scene type "HorizontalBob": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void update() override;

private:
    BobCycle cycle_;
};

// Vertical head bob (scene type "VerticalBob"), on the camera or the player. Every frame it
// writes to the BobReceiver on the rig camera the camera's height above the body's origin
// (the movement's eye_height, which carries crouch and prone) plus the step dip, and the bob
// angles; while standing still the dip and the angles are 0.
//
// The bob angles are this frame's change of the swing, not the swing itself: the camera adds
// them up every frame (and eases back to rest on its own), so a swing written whole would grow
// with the frame rate. Written as changes, the camera swings by about pitch_amount and
// roll_amount at any frame rate.
class VerticalBob : public engine::Component {
public:
    float bob_amount = 0.06f;      // metres of dip at run speed
    float pitch_amount = 0.6f;     // degrees at run speed
    float roll_amount = 0.4f;      // degrees at run speed
    float steps_per_metre = 0.7f;  // must equal the horizontal bob's to stay in step

    // Registers the scene type "VerticalBob": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void update() override;

private:
    BobCycle cycle_;
    glm::vec3 swing_{0.0f};  // pitch, yaw, roll of the swing written so far, degrees
};

}  // namespace kw::framework

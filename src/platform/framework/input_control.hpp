#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/core/component.hpp"

namespace kw::framework {

// The player's input (scene type "InputControl"), on the player's body. Turns the engine's
// input snapshot into the actions the rest of the rig reads.
//
// Its actions are the engine input's bindings (engine::Action), by default:
//   move            W/A/S/D or the arrow keys, or the pad's left stick ("Vertical", "Horizontal")
//   look            mouse motion or the pad's right stick ("Mouse X", "Mouse Y")
//   fire            left mouse button, RT (fire_press on the press, fire_hold while held)
//   zoom            right mouse button, LT (held)
//   reload          R, X          medic kit    H, Y
//   lean left/right Q / E (held)
//   jump            Space, A      crouch       C, B        prone        Z
//   sprint          LeftShift, L3 (held)
//   next weapon     Tab or ], RB  previous     [, LB       (and the mouse wheel in mouse_wheel)
//   slots           1..9 and 0 (select_slot_press[n] for key n; not rebindable)
//   holster         0             drop         G, d-pad down (slot 0 is the empty hands)
//   d-pad           keypad 8 / 2 / 4 / 6 (up / down / left / right)
//
// Presses hold for one frame. read_input() takes this frame's snapshot once: holds and axes
// are overwritten, presses are added to any a component raised earlier in the frame (setting
// `select_next_press = true` from a start() is seen by every update of that frame). Presses
// are cleared in late_update, so a press raised after late_update counts for the next frame.
// update() calls read_input(); readers that may update first call it themselves.
//
// The touch controls are buttons bound to the methods below. A button's handler runs after
// the frame's updates (frame step 6), so its press is held back and joins the next frame's
// snapshot: every update of that frame sees it once, as a key pressed in that frame.
class InputControl : public engine::Component {
public:
    bool fire_press = false;
    bool fire_hold = false;
    bool zoom_hold = false;
    bool reload_press = false;
    bool select_next_press = false;
    bool select_prev_press = false;
    std::array<bool, 10> select_slot_press{};  // index = number key 0..9
    bool holster_press = false;
    bool drop_press = false;
    bool dpad_up_press = false;
    bool dpad_down_press = false;
    bool dpad_left_press = false;
    bool dpad_right_press = false;
    bool jump_press = false;
    bool crouch_press = false;
    bool prone_press = false;
    bool sprint_hold = false;
    bool lean_left_hold = false;
    bool lean_right_hold = false;
    bool medic_press = false;

    float mouse_wheel = 0.0f;     // wheel movement this frame, positive away from the player
    float forward_input = 0.0f;   // -1 (back) .. 1 (forward)
    float sideways_input = 0.0f;  // -1 (left) .. 1 (right)
    float look_x = 0.0f;          // mouse motion this frame in axis units, + right
    float look_y = 0.0f;          // + up

    // Reads this frame's snapshot; later calls in the same frame do nothing.
    void read_input();

    // Touch controls (bindable).
    void Fire();        // one pull of the trigger: fire_press, and fire_hold for that frame
    void Reload();      // reload_press
    void NextWeapon();  // select_next_press
    void Zoom();        // zoom on, or off again: a touch control clicks, it is not held
    void Crouch();      // crouch_press
    void Jump();        // jump_press
    void Drop();        // drop_press

    // Registers the scene type "InputControl": its methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void update() override;
    void late_update() override;

private:
    enum Touch : unsigned {
        kFire = 1u << 0,
        kReload = 1u << 1,
        kNext = 1u << 2,
        kCrouch = 1u << 3,
        kJump = 1u << 4,
        kDrop = 1u << 5,
    };
    void clear_presses();
    void raise(Touch press) { touched_ |= press; }
    bool touched(Touch press) const { return (touched_ & press) != 0; }

    unsigned touched_ = 0;  // presses of the touch controls, for the next read
    bool zoom_toggled_ = false;

    std::uint64_t read_frame_ = 0;
    bool has_read_ = false;
};

}  // namespace kw::framework

/*
 * Gathers keys, axes and touch buttons into one set of action fields per frame. Touch handlers
 * only leave a mark, which the next effective read_input() merges with the keyboard state and then
 * wipes. Presses accumulate until late_update() clears them, while holds and axes are simply
 * overwritten by the next read. The frame number guards the read, so whichever component asks
 * first triggers it and the others share the result.
 */
#include "platform/framework/input_control.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::framework {

using engine::Action;
using engine::Key;

void InputControl::read_input() {
    engine::Engine& e = engine();
    const std::uint64_t frame = e.time().frame_count;
    // The flag is needed besides the number: read_frame_ starts at 0, so a first read in a frame
    // numbered 0 would otherwise be taken for a repeat.
    if (has_read_ && read_frame_ == frame)
        return;
    has_read_ = true;
    read_frame_ = frame;

    const engine::Input& in = e.input();
    auto down = [&in](Action a) { return in.action_down(a); };
    auto held = [&in](Action a) { return in.action(a); };

    fire_press = fire_press || down(Action::Fire) || touched(kFire);
    reload_press = reload_press || down(Action::Reload) || touched(kReload);
    select_next_press = select_next_press || down(Action::NextWeapon) || touched(kNext);
    select_prev_press = select_prev_press || down(Action::PreviousWeapon);
    // The number keys pick slots directly; they are not bindings.
    static constexpr Key kSlots[10] = {Key::Num0, Key::Num1, Key::Num2, Key::Num3, Key::Num4,
                                       Key::Num5, Key::Num6, Key::Num7, Key::Num8, Key::Num9};
    for (std::size_t n = 0; n < select_slot_press.size(); ++n)
        select_slot_press[n] = select_slot_press[n] || in.key_down(kSlots[n]);
    holster_press = holster_press || down(Action::Holster);
    drop_press = drop_press || down(Action::Drop) || touched(kDrop);
    dpad_up_press = dpad_up_press || down(Action::DpadUp);
    dpad_down_press = dpad_down_press || down(Action::DpadDown);
    dpad_left_press = dpad_left_press || down(Action::DpadLeft);
    dpad_right_press = dpad_right_press || down(Action::DpadRight);
    jump_press = jump_press || down(Action::Jump) || touched(kJump);
    crouch_press = crouch_press || down(Action::Crouch) || touched(kCrouch);
    prone_press = prone_press || down(Action::Prone);
    medic_press = medic_press || down(Action::Medic);

    fire_hold = held(Action::Fire) || touched(kFire);
    // The touch toggle lasts across frames, so zoom stays held with the button up until Zoom() is
    // called again.
    zoom_hold = held(Action::Aim) || zoom_toggled_;
    // Wiped only after fire_hold has tested kFire a second time; any earlier and a touch shot
    // would give a press without its hold.
    touched_ = 0;
    sprint_hold = held(Action::Sprint);
    lean_left_hold = held(Action::LeanLeft);
    lean_right_hold = held(Action::LeanRight);

    mouse_wheel = in.mouse_wheel();
    // Movement is limited to full deflection, so an axis of 1.4 counts as 1. The look axes below
    // pass through unlimited, as they carry motion rather than a stick position alone.
    forward_input = std::clamp(in.axis("Vertical"), -1.0f, 1.0f);
    sideways_input = std::clamp(in.axis("Horizontal"), -1.0f, 1.0f);
    look_x = in.axis("Mouse X");
    look_y = in.axis("Mouse Y");
}

void InputControl::Fire() {
    // Sets a bit, so two taps before the next read merge into one press.
    raise(kFire);
}
void InputControl::Reload() {
    raise(kReload);
}
void InputControl::NextWeapon() {
    raise(kNext);
}
void InputControl::Zoom() {
    // Flips the state at once instead of leaving a mark, so two taps before the next read cancel
    // out.
    zoom_toggled_ = !zoom_toggled_;
}
void InputControl::Crouch() {
    raise(kCrouch);
}
void InputControl::Jump() {
    raise(kJump);
}
void InputControl::Drop() {
    raise(kDrop);
}

void InputControl::update() {
    read_input();
}

void InputControl::late_update() {
    clear_presses();
}

// A new press field must be cleared here too, because read_input() only ever adds to presses and
// it would stay true. The frame guard is left alone, so another read later in the same frame
// cannot bring a cleared press back.
void InputControl::clear_presses() {
    fire_press = false;
    reload_press = false;
    select_next_press = false;
    select_prev_press = false;
    select_slot_press.fill(false);
    holster_press = false;
    drop_press = false;
    dpad_up_press = false;
    dpad_down_press = false;
    dpad_left_press = false;
    dpad_right_press = false;
    jump_press = false;
    crouch_press = false;
    prone_press = false;
    medic_press = false;
}

void InputControl::register_type(engine::TypeRegistry& types) {
    // Its fields are this frame's input, never scene data.
    types.add<InputControl>("InputControl")
        .method("Fire", &InputControl::Fire)
        .method("Reload", &InputControl::Reload)
        .method("NextWeapon", &InputControl::NextWeapon)
        .method("Zoom", &InputControl::Zoom)
        .method("Crouch", &InputControl::Crouch)
        .method("Jump", &InputControl::Jump)
        .method("Drop", &InputControl::Drop);
}

}  // namespace kw::framework

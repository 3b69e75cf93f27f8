#pragma once

#include <bitset>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/core/bindings.hpp"
#include "platform/engine/core/controls.hpp"

namespace kw::engine {

enum class InputDevice { KeysAndMouse, Pad, Touch };

// What the player did during one frame. The window (or the autopilot, or a test) feeds events
// before the frame runs; components query during the frame; end_frame() then forgets the
// per-frame part. Held keys and buttons and the pointer carry over.
class Input {
public:
    // Held now.
    bool key(Key k) const;
    // Went down during this frame.
    bool key_down(Key k) const;
    // Went up during this frame. A press and release in one frame reads down and up, not held.
    bool key_up(Key k) const;
    bool mouse_button(MouseButton b) const;
    bool mouse_button_down(MouseButton b) const;
    bool mouse_button_up(MouseButton b) const;

    // A game controller's button (the triggers once pulled past half way).
    bool pad_button(PadButton b) const;
    bool pad_button_down(PadButton b) const;
    bool pad_button_up(PadButton b) const;
    // Any key, mouse or pad button.
    bool held(Control c) const { return test(c, Edge::Held); }
    bool down(Control c) const { return test(c, Edge::Down); }
    bool up(Control c) const { return test(c, Edge::Up); }
    // Whether any control bound to the action is held, went down or went up this frame.
    bool action(Action a) const;
    bool action_down(Action a) const;
    bool action_up(Action a) const;

    // Value of a named axis this frame. "Mouse X"/"Mouse Y": motion this frame in axis units
    // (+X right, +Y up), with the pad's look rate times the frame's real seconds added.
    // "Horizontal" (the MoveRight minus the MoveLeft action) and "Vertical" (MoveForward minus
    // MoveBack): -1, 0 or 1 from held controls, plus the move stick, held within -1 .. 1. A value
    // given by set_axis wins for this frame; any other name reads 0.
    float axis(std::string_view name) const;
    // Wheel movement this frame; positive scrolls up (away from the player).
    float mouse_wheel() const { return wheel_; }
    // Pointer position in window pixels, origin top left; kept until moved.
    glm::vec2 pointer() const { return pointer_; }
    // Scene paths of the UI buttons clicked this frame, in click order.
    const std::vector<std::string>& ui_clicks() const { return ui_clicks_; }
    // Where the player's last input came from, for the hints and labels on screen; kept over
    // frames until set otherwise.
    InputDevice device() const { return device_; }
    bool touch_used() const { return device_ == InputDevice::Touch; }

    // Feeding. Pressing a held key or releasing a free one changes nothing.
    void press(Key k);
    void release(Key k);
    void press_mouse(MouseButton b);
    void release_mouse(MouseButton b);
    void press_pad(PadButton b);
    void release_pad(PadButton b);
    // The pad's left stick, each component -1 .. 1 (+x right, +y forward); held until changed.
    void set_move_stick(glm::vec2 value) { move_stick_ = value; }
    // The pad's right stick as a look rate in axis units per second (+y up); held until changed.
    void set_look_rate(glm::vec2 units_per_second) { look_rate_ = units_per_second; }
    // The real seconds of the frame about to run, for the look rate; the engine sets it.
    void set_frame_seconds(float seconds) { frame_seconds_ = seconds; }
    // Adds to this frame's "Mouse X"/"Mouse Y" (already scaled to axis units, +Y up).
    void add_mouse_motion(float dx, float dy);
    // Sets an axis for this frame only, overriding what keys or motion would give.
    void set_axis(std::string_view name, float value);
    void add_wheel(float delta) { wheel_ += delta; }
    void set_pointer(glm::vec2 position) { pointer_ = position; }
    void click_ui(std::string path) { ui_clicks_.push_back(std::move(path)); }
    void set_device(InputDevice device) { device_ = device; }
    // Releases every held key and button, with their up edges, and centres the sticks (focus
    // lost).
    void release_all();

    const Bindings& bindings() const { return bindings_; }
    void set_bindings(Bindings bindings) { bindings_ = std::move(bindings); }

    // Clears edges, motion, wheel, UI clicks and explicit axes; call once after each frame.
    void end_frame();

    // Key by name, ignoring case: "W", "Space", "LeftShift", "Alpha1" or "1", "F1", "Keypad1".
    static std::optional<Key> key_from_name(std::string_view name);
    // The canonical name, which key_from_name reads back.
    static std::string_view key_name(Key k);

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kButtons = static_cast<std::size_t>(MouseButton::Count);
    static constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::Count);
    enum class Edge { Held, Down, Up };
    bool test(Control c, Edge edge) const;
    float bound_axis(Action negative, Action positive) const;

    std::bitset<kKeys> held_;
    std::bitset<kKeys> down_;
    std::bitset<kKeys> up_;
    std::bitset<kButtons> buttons_held_;
    std::bitset<kButtons> buttons_down_;
    std::bitset<kButtons> buttons_up_;
    std::bitset<kPadButtons> pad_held_;
    std::bitset<kPadButtons> pad_down_;
    std::bitset<kPadButtons> pad_up_;
    glm::vec2 move_stick_{0.0f};
    glm::vec2 look_rate_{0.0f};
    float frame_seconds_ = 0.0f;
    Bindings bindings_;
    glm::vec2 mouse_motion_{0.0f};
    float wheel_ = 0.0f;
    glm::vec2 pointer_{0.0f};
    std::vector<std::string> ui_clicks_;
    std::map<std::string, float, std::less<>> explicit_axes_;
    InputDevice device_ = InputDevice::KeysAndMouse;
};

}  // namespace kw::engine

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

namespace kw::engine {

enum class Key {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown, CapsLock,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash,
    BackQuote,
    // clang-format on
    Count  // number of keys, not a key
};

// Index order is the usual button numbering: 0 left, 1 right, 2 middle.
enum class MouseButton { Left, Right, Middle };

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

    // Value of a named axis this frame. "Mouse X"/"Mouse Y": motion this frame in axis units
    // (+X right, +Y up). "Horizontal" (D/Right minus A/Left) and "Vertical" (W/Up minus S/Down):
    // -1, 0 or 1 from held keys. A value given by set_axis wins for this frame; any other name
    // reads 0.
    float axis(std::string_view name) const;
    // Wheel movement this frame; positive scrolls up (away from the player).
    float mouse_wheel() const { return wheel_; }
    // Pointer position in window pixels, origin top left; kept until moved.
    glm::vec2 pointer() const { return pointer_; }
    // Scene paths of the UI buttons clicked this frame, in click order.
    const std::vector<std::string>& ui_clicks() const { return ui_clicks_; }
    // The player's last input came from a touch screen rather than the keyboard or the mouse;
    // kept over frames until set otherwise.
    bool touch_used() const { return touch_used_; }

    // Feeding. Pressing a held key or releasing a free one changes nothing.
    void press(Key k);
    void release(Key k);
    void press_mouse(MouseButton b);
    void release_mouse(MouseButton b);
    // Adds to this frame's "Mouse X"/"Mouse Y" (already scaled to axis units, +Y up).
    void add_mouse_motion(float dx, float dy);
    // Sets an axis for this frame only, overriding what keys or motion would give.
    void set_axis(std::string_view name, float value);
    void add_wheel(float delta) { wheel_ += delta; }
    void set_pointer(glm::vec2 position) { pointer_ = position; }
    void click_ui(std::string path) { ui_clicks_.push_back(std::move(path)); }
    void set_touch_used(bool used) { touch_used_ = used; }
    // Releases every held key and button, with their up edges (focus lost).
    void release_all();

    // Clears edges, motion, wheel, UI clicks and explicit axes; call once after each frame.
    void end_frame();

    // Key by name, ignoring case: "W", "Space", "LeftShift", "Alpha1" or "1", "F1", "Keypad1".
    static std::optional<Key> key_from_name(std::string_view name);
    // The canonical name, which key_from_name reads back.
    static std::string_view key_name(Key k);

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    static constexpr std::size_t kButtons = 3;

    std::bitset<kKeys> held_;
    std::bitset<kKeys> down_;
    std::bitset<kKeys> up_;
    std::bitset<kButtons> buttons_held_;
    std::bitset<kButtons> buttons_down_;
    std::bitset<kButtons> buttons_up_;
    glm::vec2 mouse_motion_{0.0f};
    float wheel_ = 0.0f;
    glm::vec2 pointer_{0.0f};
    std::vector<std::string> ui_clicks_;
    std::map<std::string, float, std::less<>> explicit_axes_;
    bool touch_used_ = false;
};

}  // namespace kw::engine

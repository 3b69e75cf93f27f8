#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// Index order is the usual button numbering: 0 left, 1 right, 2 middle, then the two side
// buttons under the thumb.
enum class MouseButton { Left, Right, Middle, Back, Forward, Count };

// A game controller's buttons by their place on an Xbox-style pad. The triggers count as
// buttons once pulled past half way.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

// One key, mouse button or pad button that an action can be bound to.
struct Control {
    enum class Kind : std::uint8_t { Key, Mouse, Pad };
    Kind kind = Kind::Key;
    int code = 0;

    static constexpr Control of(Key k) { return {Kind::Key, static_cast<int>(k)}; }
    static constexpr Control of(MouseButton b) { return {Kind::Mouse, static_cast<int>(b)}; }
    static constexpr Control of(PadButton b) { return {Kind::Pad, static_cast<int>(b)}; }
    bool on_pad() const { return kind == Kind::Pad; }

    // The name in files: a key name of Input::key_name ("W", "Alpha1"), "MouseLeft",
    // "MouseRight", "MouseMiddle", "MouseBack", "MouseForward", or "Pad" and the pad button
    // ("PadA", "PadRightTrigger"). from_name ignores case and takes the key aliases too.
    std::string name() const;
    static std::optional<Control> from_name(std::string_view name);
    // What the player reads on screen: "W", "1", "Left Shift", "Left mouse", "A", "RT".
    std::string label() const;

    bool operator==(const Control&) const = default;
};

}  // namespace kw::engine

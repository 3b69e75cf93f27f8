/*
 * Turns fed key, mouse and axis events into the answers components read during a frame. Each press
 * or release updates a held bitset and, only on a real change, an edge bitset; enum values serve
 * as bit positions and, for keys, as positions in the name table. Queries just test those bits,
 * while axis() combines explicit values, mouse motion and held keys. Feeding must come before the
 * queries of a frame, and end_frame() after them, or edges are lost or seen twice.
 */
#include "platform/engine/core/input.hpp"

#include <array>
#include <cctype>

namespace kw::engine {

namespace {

// Canonical names in the order of Key.
// clang-format off
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp",
    "PageDown", "CapsLock",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Up", "Down", "Left", "Right",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
    "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Quote", "Comma", "Period",
    "Slash", "Backslash", "BackQuote",
};
// clang-format on

// A name left out above would leave an empty slot at the end.
static_assert(!kKeyNames.back().empty());

// Maps an extra spelling to a key. key_name() does not use these, so "Esc" reads as Key::Escape
// but is written back as "Escape".
struct Alias {
    std::string_view name;
    Key key;
};

// Other spellings found in key maps and on command lines.
constexpr std::array<Alias, 18> kAliases = {{
    {"0", Key::Num0},
    {"1", Key::Num1},
    {"2", Key::Num2},
    {"3", Key::Num3},
    {"4", Key::Num4},
    {"5", Key::Num5},
    {"6", Key::Num6},
    {"7", Key::Num7},
    {"8", Key::Num8},
    {"9", Key::Num9},
    {"Return", Key::Enter},
    {"Esc", Key::Escape},
    {"LeftControl", Key::LeftCtrl},
    {"RightControl", Key::RightCtrl},
    {"UpArrow", Key::Up},
    {"DownArrow", Key::Down},
    {"LeftArrow", Key::Left},
    {"RightArrow", Key::Right},
}};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower needs a value that fits unsigned char; a plain char may be negative for
        // non-ASCII bytes, which would be undefined behaviour.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::size_t index(Key k) {
    return static_cast<std::size_t>(k);
}
std::size_t index(MouseButton b) {
    return static_cast<std::size_t>(b);
}

}  // namespace

// Key::Count has an index equal to the bitset size, so passing it makes test() throw
// std::out_of_range rather than read past the end.
bool Input::key(Key k) const {
    return held_.test(index(k));
}
bool Input::key_down(Key k) const {
    return down_.test(index(k));
}
bool Input::key_up(Key k) const {
    return up_.test(index(k));
}
bool Input::mouse_button(MouseButton b) const {
    return buttons_held_.test(index(b));
}
bool Input::mouse_button_down(MouseButton b) const {
    return buttons_down_.test(index(b));
}
bool Input::mouse_button_up(MouseButton b) const {
    return buttons_up_.test(index(b));
}

float Input::axis(std::string_view name) const {
    // Explicit values are looked up first, so set_axis("Horizontal", 0.5f) yields 0.5 even while D
    // is held. Axis names are matched with case, unlike key names.
    if (const auto it = explicit_axes_.find(name); it != explicit_axes_.end()) {
        return it->second;
    }
    const auto from_keys = [this](Key negative, Key negative_alt, Key positive, Key positive_alt) {
        // Either key of a pair counts once: A and Left together give 0 - 1 = -1, not -2, and A
        // with D gives 1 - 1 = 0.
        const float plus = key(positive) || key(positive_alt) ? 1.0f : 0.0f;
        const float minus = key(negative) || key(negative_alt) ? 1.0f : 0.0f;
        return plus - minus;
    };
    if (name == "Mouse X") {
        return mouse_motion_.x;
    }
    if (name == "Mouse Y") {
        return mouse_motion_.y;
    }
    if (name == "Horizontal") {
        return from_keys(Key::A, Key::Left, Key::D, Key::Right);
    }
    if (name == "Vertical") {
        return from_keys(Key::S, Key::Down, Key::W, Key::Up);
    }
    return 0.0f;
}

void Input::press(Key k) {
    // The held test filters out key repeat, so a key kept down for many frames gives one down
    // edge.
    if (!held_.test(index(k))) {
        held_.set(index(k));
        down_.set(index(k));
    }
}

void Input::release(Key k) {
    // The down bit stays set here, so a tap shorter than a frame is still seen by key_down().
    if (held_.test(index(k))) {
        held_.reset(index(k));
        up_.set(index(k));
    }
}

void Input::press_mouse(MouseButton b) {
    if (!buttons_held_.test(index(b))) {
        buttons_held_.set(index(b));
        buttons_down_.set(index(b));
    }
}

void Input::release_mouse(MouseButton b) {
    if (buttons_held_.test(index(b))) {
        buttons_held_.reset(index(b));
        buttons_up_.set(index(b));
    }
}

void Input::add_mouse_motion(float dx, float dy) {
    mouse_motion_ += glm::vec2(dx, dy);
}

void Input::set_axis(std::string_view name, float value) {
    explicit_axes_.insert_or_assign(std::string(name), value);
}

void Input::release_all() {
    // Held bits must be copied into the up edges before they are cleared. Using |= keeps edges of
    // keys already released in this frame.
    up_ |= held_;
    held_.reset();
    buttons_up_ |= buttons_held_;
    buttons_held_.reset();
}

void Input::end_frame() {
    down_.reset();
    up_.reset();
    buttons_down_.reset();
    buttons_up_.reset();
    mouse_motion_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    ui_clicks_.clear();
    // An axis that should stay overridden has to be set again for the next frame.
    explicit_axes_.clear();
}

std::optional<Key> Input::key_from_name(std::string_view name) {
    // The canonical table is searched before the aliases, and a position in it converts straight
    // to the enum value. "esc" misses here and is found among the aliases; "1" gives Key::Num1,
    // not Key::Keypad1.
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (equal_ignoring_case(kKeyNames[i], name)) {
            return static_cast<Key>(i);
        }
    }
    for (const Alias& alias : kAliases) {
        if (equal_ignoring_case(alias.name, name)) {
            return alias.key;
        }
    }
    return std::nullopt;
}

std::string_view Input::key_name(Key k) {
    // at() throws std::out_of_range for Key::Count, which has no name.
    return kKeyNames.at(index(k));
}

}  // namespace kw::engine

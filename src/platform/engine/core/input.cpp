/*
 * Turns fed key, mouse and pad events into state that can be queried for one frame. Each device
 * has three bitsets, for held, went down and went up; the press and release functions write them
 * and the queries read them, either directly or through the controls bound to an action. Events
 * must be fed before the frame's queries, and end_frame must follow them, or old edges would be
 * read again in the next frame. The tables at the top translate between keys and their names.
 */
#include "platform/engine/core/input.hpp"

#include <algorithm>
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

// Aliases serve reading only: key_name returns the canonical spelling, so "Esc" comes back as
// "Escape".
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
        // tolower is undefined for negative values other than EOF, which a plain char can hold for
        // non-ASCII bytes, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The enum value is the bit position, and for keys also the position in kKeyNames. Count itself is
// out of range, and bitset::test throws for it.
std::size_t index(Key k) {
    return static_cast<std::size_t>(k);
}
std::size_t index(MouseButton b) {
    return static_cast<std::size_t>(b);
}
std::size_t index(PadButton b) {
    return static_cast<std::size_t>(b);
}

}  // namespace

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

bool Input::pad_button(PadButton b) const {
    return pad_held_.test(index(b));
}
bool Input::pad_button_down(PadButton b) const {
    return pad_down_.test(index(b));
}
bool Input::pad_button_up(PadButton b) const {
    return pad_up_.test(index(b));
}

// The control's code is a bit position within the sets of its own kind, so the same code can mean
// a key, a mouse button or a pad button.
bool Input::test(Control c, Edge edge) const {
    const auto at = static_cast<std::size_t>(c.code);
    // Generic parameters are needed because the sets of each device may differ in size and
    // therefore in type.
    const auto pick = [edge, at](const auto& held, const auto& down, const auto& up) {
        return (edge == Edge::Held ? held : edge == Edge::Down ? down : up).test(at);
    };
    switch (c.kind) {
        case Control::Kind::Key:
            return pick(held_, down_, up_);
        case Control::Kind::Mouse:
            return pick(buttons_held_, buttons_down_, buttons_up_);
        case Control::Kind::Pad:
            return pick(pad_held_, pad_down_, pad_up_);
    }
    return false;
}

// An action with no bound controls reads false, as any_of does on an empty range.
bool Input::action(Action a) const {
    const auto& controls = bindings_.controls(a);
    return std::any_of(controls.begin(), controls.end(), [this](Control c) { return held(c); });
}
bool Input::action_down(Action a) const {
    const auto& controls = bindings_.controls(a);
    return std::any_of(controls.begin(), controls.end(), [this](Control c) { return down(c); });
}
// One released control is enough: with two keys bound and both held, letting go of one gives
// action_up while action still reads true.
bool Input::action_up(Action a) const {
    const auto& controls = bindings_.controls(a);
    return std::any_of(controls.begin(), controls.end(), [this](Control c) { return up(c); });
}

// Opposite actions held together cancel out: 1 - 1 = 0.
float Input::bound_axis(Action negative, Action positive) const {
    return (action(positive) ? 1.0f : 0.0f) - (action(negative) ? 1.0f : 0.0f);
}

float Input::axis(std::string_view name) const {
    if (const auto it = explicit_axes_.find(name); it != explicit_axes_.end()) {
        return it->second;
    }
    if (name == "Mouse X") {
        // Mouse motion is already a sum for this frame, while the look rate is per second and
        // needs the frame time: motion 0.5 with rate 2 over 0.1 s gives 0.7.
        return mouse_motion_.x + look_rate_.x * frame_seconds_;
    }
    if (name == "Mouse Y") {
        return mouse_motion_.y + look_rate_.y * frame_seconds_;
    }
    if (name == "Horizontal") {
        // Keys and stick add up before the clamp: right key with stick 0.6 makes 1.6, cut to 1,
        // while left key with the same stick gives -0.4.
        return std::clamp(bound_axis(Action::MoveLeft, Action::MoveRight) + move_stick_.x, -1.0f,
                          1.0f);
    }
    if (name == "Vertical") {
        return std::clamp(bound_axis(Action::MoveBack, Action::MoveForward) + move_stick_.y, -1.0f,
                          1.0f);
    }
    return 0.0f;
}

// The held check keeps repeated press events from raising a new down edge in later frames.
void Input::press(Key k) {
    if (!held_.test(index(k))) {
        held_.set(index(k));
        down_.set(index(k));
    }
}

// The down edge is left alone, so a tap shorter than a frame is still noticed.
void Input::release(Key k) {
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

void Input::press_pad(PadButton b) {
    if (!pad_held_.test(index(b))) {
        pad_held_.set(index(b));
        pad_down_.set(index(b));
    }
}

void Input::release_pad(PadButton b) {
    if (pad_held_.test(index(b))) {
        pad_held_.reset(index(b));
        pad_up_.set(index(b));
    }
}

void Input::add_mouse_motion(float dx, float dy) {
    mouse_motion_ += glm::vec2(dx, dy);
}

void Input::set_axis(std::string_view name, float value) {
    explicit_axes_.insert_or_assign(std::string(name), value);
}

// The up edges must be taken from the held sets before those are cleared. They are merged with OR,
// so releases from earlier in the frame survive.
void Input::release_all() {
    up_ |= held_;
    held_.reset();
    buttons_up_ |= buttons_held_;
    buttons_held_.reset();
    pad_up_ |= pad_held_;
    pad_held_.reset();
    move_stick_ = glm::vec2(0.0f);
    look_rate_ = glm::vec2(0.0f);
}

// Held sets, sticks, pointer and device stay as they are; a value from set_axis has to be given
// again each frame.
void Input::end_frame() {
    down_.reset();
    up_.reset();
    buttons_down_.reset();
    buttons_up_.reset();
    pad_down_.reset();
    pad_up_.reset();
    mouse_motion_ = glm::vec2(0.0f);
    wheel_ = 0.0f;
    ui_clicks_.clear();
    explicit_axes_.clear();
}

// Canonical names are tried first, then aliases: "esc" matches no canonical name and is found as
// Escape. An empty or unknown name gives nullopt.
std::optional<Key> Input::key_from_name(std::string_view name) {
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
    return kKeyNames.at(index(k));
}

}  // namespace kw::engine

/*
 * Holds the fixed tables of actions, mouse buttons and pad buttons, and the lookups that turn them
 * into text and back. The tables are indexed by enum value, so their order has to follow the
 * enums. A Bindings object starts as a copy of the default controls and from then on keeps its own
 * list per action, which set() and reset() replace as a whole. The order inside a list matters,
 * because first() and is_default() depend on it.
 */
#include "platform/engine/core/bindings.hpp"

#include <algorithm>
#include <cctype>

#include "platform/engine/core/input.hpp"

namespace kw::engine {
namespace {

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has, and would run past the end of a shorter b.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII text, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// These three helpers are constexpr so that the tables below can be constants built at compile
// time.
constexpr Control key(Key k) {
    return Control::of(k);
}
constexpr Control mouse(MouseButton b) {
    return Control::of(b);
}
constexpr Control pad(PadButton b) {
    return Control::of(b);
}

// clang-format off
constexpr Control kForward[] = {key(Key::W), key(Key::Up)};
// Order counts in these arrays: first() returns the earliest control for the asked device, so S is
// found before the down arrow. They need static lifetime, since ActionInfo::defaults is a span
// that points at them without owning a copy.
constexpr Control kBack[] = {key(Key::S), key(Key::Down)};
constexpr Control kLeft[] = {key(Key::A), key(Key::Left)};
constexpr Control kRight[] = {key(Key::D), key(Key::Right)};
// One control per device: first(Action::Fire, false) gives the left mouse button and
// first(Action::Fire, true) the right trigger.
constexpr Control kFire[] = {mouse(MouseButton::Left), pad(PadButton::RightTrigger)};
constexpr Control kAim[] = {mouse(MouseButton::Right), pad(PadButton::LeftTrigger)};
constexpr Control kReload[] = {key(Key::R), pad(PadButton::X)};
constexpr Control kNext[] = {key(Key::Tab), key(Key::RightBracket), pad(PadButton::RightShoulder)};
constexpr Control kPrevious[] = {key(Key::LeftBracket), pad(PadButton::LeftShoulder)};
constexpr Control kJump[] = {key(Key::Space), pad(PadButton::A)};
constexpr Control kCrouch[] = {key(Key::C), pad(PadButton::B)};
constexpr Control kProne[] = {key(Key::Z)};
constexpr Control kSprint[] = {key(Key::LeftShift), pad(PadButton::LeftStick)};
constexpr Control kLeanLeft[] = {key(Key::Q)};
constexpr Control kLeanRight[] = {key(Key::E)};
constexpr Control kMedic[] = {key(Key::H), pad(PadButton::Y)};
constexpr Control kHolster[] = {key(Key::Num0)};
constexpr Control kDrop[] = {key(Key::G), pad(PadButton::DpadDown)};
constexpr Control kPause[] = {key(Key::Escape), pad(PadButton::Start)};
constexpr Control kScreenshot[] = {key(Key::K)};
// The same button as in kAim. conflicts() does not report the pair because LookAround is in group
// 1 and Aim in group 0.
constexpr Control kLookAround[] = {mouse(MouseButton::Right)};
// The four D-pad actions default to keypad keys, so first() with on_pad true finds nothing for
// them until a pad control is set.
constexpr Control kDpadUp[] = {key(Key::Keypad8)};
constexpr Control kDpadDown[] = {key(Key::Keypad2)};
constexpr Control kDpadLeft[] = {key(Key::Keypad4)};
constexpr Control kDpadRight[] = {key(Key::Keypad6)};

// In the order of Action.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {"MoveForward", "Move forward", 0, kForward},
    {"MoveBack", "Move back", 0, kBack},
    {"MoveLeft", "Move left", 0, kLeft},
    {"MoveRight", "Move right", 0, kRight},
    {"Fire", "Fire", 0, kFire},
    {"Aim", "Aim / zoom (hold)", 0, kAim},
    {"Reload", "Reload", 0, kReload},
    {"NextWeapon", "Next weapon", 0, kNext},
    {"PreviousWeapon", "Previous weapon", 0, kPrevious},
    {"Jump", "Jump", 0, kJump},
    {"Crouch", "Crouch", 0, kCrouch},
    {"Prone", "Prone", 0, kProne},
    {"Sprint", "Sprint (hold)", 0, kSprint},
    {"LeanLeft", "Lean left (hold)", 0, kLeanLeft},
    {"LeanRight", "Lean right (hold)", 0, kLeanRight},
    {"Medic", "Medic kit", 0, kMedic},
    {"Holster", "Holster weapon", 0, kHolster},
    {"Drop", "Drop weapon", 0, kDrop},
    {"Pause", "Pause", 0, kPause},
    {"Screenshot", "Screenshot", 0, kScreenshot},
    {"LookAround", "Look around (hold, in views without aiming)", 1, kLookAround},
    {"DpadUp", "D-pad up", 0, kDpadUp},
    {"DpadDown", "D-pad down", 0, kDpadDown},
    {"DpadLeft", "D-pad left", 0, kDpadLeft},
    {"DpadRight", "D-pad right", 0, kDpadRight},
}};
// clang-format on

// A name left out above would leave an empty slot at the end.
static_assert(!kActions.back().name.empty());

// The name is matched and written in files, so changing one breaks saved text; the label is only
// shown and may change freely.
struct Named {
    std::string_view name;
    std::string_view label;
};

// In the order of MouseButton: Control::code is the position in this table, both when a name is
// read and when it is written.
const std::array<Named, static_cast<std::size_t>(MouseButton::Count)> kMouse = {{
    {"MouseLeft", "Left mouse"},
    {"MouseRight", "Right mouse"},
    {"MouseMiddle", "Middle mouse"},
    {"MouseBack", "Mouse back"},
    {"MouseForward", "Mouse forward"},
}};

// In the order of PadButton, for the same reason. The "Pad" prefix keeps file names apart from
// keys, as in "PadA" against the key "A"; the labels carry no prefix, so both can read "A" on
// screen.
const std::array<Named, static_cast<std::size_t>(PadButton::Count)> kPad = {{
    {"PadA", "A"},
    {"PadB", "B"},
    {"PadX", "X"},
    {"PadY", "Y"},
    {"PadBack", "Back"},
    {"PadStart", "Start"},
    {"PadLeftStick", "L3"},
    {"PadRightStick", "R3"},
    {"PadLeftShoulder", "LB"},
    {"PadRightShoulder", "RB"},
    {"PadDpadUp", "D-pad up"},
    {"PadDpadDown", "D-pad down"},
    {"PadDpadLeft", "D-pad left"},
    {"PadDpadRight", "D-pad right"},
    {"PadLeftTrigger", "LT"},
    {"PadRightTrigger", "RT"},
}};

// Key names as a player reads them where the file name is not plain.
std::string key_label(Key k) {
    // Digit keys lose their five-letter prefix: "Alpha1" is shown as "1".
    const std::string_view name = Input::key_name(k);
    if (name.starts_with("Alpha"))
        return std::string(name.substr(5));
    // Matched by key and not by name, so a change to the file names leaves these labels alone.
    const std::pair<Key, std::string_view> spelled[] = {
        {Key::LeftShift, "Left Shift"},
        {Key::RightShift, "Right Shift"},
        {Key::LeftCtrl, "Left Ctrl"},
        {Key::RightCtrl, "Right Ctrl"},
        {Key::LeftAlt, "Left Alt"},
        {Key::RightAlt, "Right Alt"},
        {Key::PageUp, "Page Up"},
        {Key::PageDown, "Page Down"},
        {Key::CapsLock, "Caps Lock"},
        {Key::Up, "Up arrow"},
        {Key::Down, "Down arrow"},
        {Key::Left, "Left arrow"},
        {Key::Right, "Right arrow"},
        {Key::LeftBracket, "["},
        {Key::RightBracket, "]"},
        {Key::Minus, "-"},
        {Key::Equals, "="},
        {Key::Semicolon, ";"},
        {Key::Quote, "'"},
        {Key::Comma, ","},
        {Key::Period, "."},
        {Key::Slash, "/"},
        {Key::Backslash, "\\"},
        {Key::BackQuote, "`"},
        {Key::KeypadEnter, "Keypad Enter"},
        {Key::KeypadPlus, "Keypad +"},
        {Key::KeypadMinus, "Keypad -"},
        {Key::KeypadMultiply, "Keypad *"},
        {Key::KeypadDivide, "Keypad /"},
        {Key::KeypadPeriod, "Keypad ."},
    };
    for (const auto& [spelled_key, label] : spelled) {
        if (spelled_key == k)
            return std::string(label);
    }
    // Must come after the table, or the plus key of the keypad would be shown with its word and
    // not as "Keypad +". What reaches this point is mostly digits: "Keypad8" becomes "Keypad 8".
    if (name.starts_with("Keypad"))
        return "Keypad " + std::string(name.substr(6));
    return std::string(name);
}

}  // namespace

// For a mouse or pad control, a code outside its table makes at() throw std::out_of_range. The
// empty string at the end is reached only by a kind outside the enum.
std::string Control::name() const {
    switch (kind) {
        case Kind::Key:
            return std::string(Input::key_name(static_cast<Key>(code)));
        case Kind::Mouse:
            return std::string(kMouse.at(static_cast<std::size_t>(code)).name);
        case Kind::Pad:
            return std::string(kPad.at(static_cast<std::size_t>(code)).name);
    }
    return {};
}

// Works like name() but takes the label column, and passes keys through key_label().
std::string Control::label() const {
    switch (kind) {
        case Kind::Key:
            return key_label(static_cast<Key>(code));
        case Kind::Mouse:
            return std::string(kMouse.at(static_cast<std::size_t>(code)).label);
        case Kind::Pad:
            return std::string(kPad.at(static_cast<std::size_t>(code)).label);
    }
    return {};
}

// Searches the mouse table, then the pad table, then the keys. The position of the match becomes
// the code: "padx" matches the third pad entry and gives {Kind::Pad, 2}. A name known to none of
// the three gives nullopt.
std::optional<Control> Control::from_name(std::string_view name) {
    for (std::size_t i = 0; i < kMouse.size(); ++i) {
        if (same_ignoring_case(kMouse[i].name, name))
            return Control{Kind::Mouse, static_cast<int>(i)};
    }
    for (std::size_t i = 0; i < kPad.size(); ++i) {
        if (same_ignoring_case(kPad[i].name, name))
            return Control{Kind::Pad, static_cast<int>(i)};
    }
    if (const auto k = Input::key_from_name(name))
        return of(*k);
    return std::nullopt;
}

// The reference points into the constant table and stays valid for the whole run. Action::Count is
// not an action and makes at() throw.
const ActionInfo& action_info(Action action) {
    return kActions.at(static_cast<std::size_t>(action));
}

// The position in kActions is the enum value: "fire" matches entry 4, which is Action::Fire.
std::optional<Action> action_from_name(std::string_view name) {
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        if (same_ignoring_case(kActions[i].name, name))
            return static_cast<Action>(i);
    }
    return std::nullopt;
}

Bindings::Bindings() {
    reset_all();
}

// The reference shows later changes, and set() or a reset may invalidate iterators taken from it;
// copy the list before editing it.
const std::vector<Control>& Bindings::controls(Action action) const {
    return controls_.at(static_cast<std::size_t>(action));
}

// Replaces the whole list. The first copy of a repeated control keeps its place, so {W, Up, W} is
// stored as {W, Up}. An empty list leaves the action unbound, and clashes with other actions are
// accepted here; conflicts() reports them.
void Bindings::set(Action action, std::vector<Control> controls) {
    // A control listed twice would read as two presses nowhere, but shows twice in the options.
    std::vector<Control> unique;
    for (const Control& c : controls) {
        if (std::find(unique.begin(), unique.end(), c) == unique.end())
            unique.push_back(c);
    }
    controls_.at(static_cast<std::size_t>(action)) = std::move(unique);
}

// Copies the controls out of the shared table, so later edits touch this object alone.
void Bindings::reset(Action action) {
    const auto& defaults = action_info(action).defaults;
    controls_.at(static_cast<std::size_t>(action)).assign(defaults.begin(), defaults.end());
}

void Bindings::reset_all() {
    for (std::size_t i = 0; i < kActionCount; ++i)
        reset(static_cast<Action>(i));
}

// Compares length and order too: {Up, W} for MoveForward is not the default, although the same
// keys are bound.
bool Bindings::is_default(Action action) const {
    const auto& defaults = action_info(action).defaults;
    const auto& now = controls(action);
    return std::equal(now.begin(), now.end(), defaults.begin(), defaults.end());
}

// The result follows the order of Action. If W is added to MoveBack, conflicts(MoveForward)
// returns MoveBack and the other way round. An action without controls shares nothing and gets an
// empty list.
std::vector<Action> Bindings::conflicts(Action action) const {
    std::vector<Action> found;
    const int group = action_info(action).group;
    for (std::size_t i = 0; i < kActionCount; ++i) {
        const auto other = static_cast<Action>(i);
        if (other == action || action_info(other).group != group)
            continue;
        const auto& theirs = controls(other);
        const bool shared =
            std::any_of(controls(action).begin(), controls(action).end(), [&](const Control& c) {
                return std::find(theirs.begin(), theirs.end(), c) != theirs.end();
            });
        if (shared)
            found.push_back(other);
    }
    return found;
}

// Keyboard and mouse count as one side here, so whichever of them is listed first wins.
std::optional<Control> Bindings::first(Action action, bool on_pad) const {
    for (const Control& c : controls(action)) {
        if (c.on_pad() == on_pad)
            return c;
    }
    return std::nullopt;
}

}  // namespace kw::engine

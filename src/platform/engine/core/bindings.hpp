#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/core/controls.hpp"

namespace kw::engine {

// The named buttons of the game's input. Each is bound to any number of controls; the
// "Horizontal" and "Vertical" axes read the four move actions.
enum class Action {
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    Fire,
    Aim,
    Reload,
    NextWeapon,
    PreviousWeapon,
    Jump,
    Crouch,
    Prone,
    Sprint,
    LeanLeft,
    LeanRight,
    Medic,
    Holster,
    Drop,
    Pause,
    Screenshot,
    LookAround,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

struct ActionInfo {
    std::string_view name;   // in files: "Fire", "MoveForward"
    std::string_view label;  // on screen: "Fire", "Move forward"
    // Actions of different groups never run in the same place, so they may share a control
    // (look-around is a scene control for views with no aiming).
    int group = 0;
    std::span<const Control> defaults;
};

const ActionInfo& action_info(Action action);
// By file name, ignoring case.
std::optional<Action> action_from_name(std::string_view name);

// Which controls each action answers to; starts with the defaults.
class Bindings {
public:
    Bindings();

    const std::vector<Control>& controls(Action action) const;
    void set(Action action, std::vector<Control> controls);
    void reset(Action action);
    void reset_all();
    bool is_default(Action action) const;

    // The actions of the same group as `action`, other than it, that share one of its controls.
    std::vector<Action> conflicts(Action action) const;
    // The first control of `action` on a pad (`pad` true) or on the keyboard and mouse; none
    // when it has none there.
    std::optional<Control> first(Action action, bool pad) const;

    bool operator==(const Bindings&) const = default;

private:
    std::array<std::vector<Control>, kActionCount> controls_;
};

}  // namespace kw::engine

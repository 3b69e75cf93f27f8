/*
 * Words the play hints and the kit button's label from the current bindings and writes them to
 * scene objects found by path. show_control_hints reads the device and bindings, has one helper
 * word each line, and hands the guide lines to set, which skips an object or component that is
 * absent. No state is kept between calls, so a rebinding or a change of device shows at the next
 * call.
 */
#include "app/control_hints.hpp"

#include <string>

#include "mission/control_hints.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/graphic.hpp"

namespace kw::app {
namespace {

using engine::Action;
using engine::Control;

// An action with no control on the chosen device still yields words, so a sentence built from it
// has no gap.
std::string label(const engine::Bindings& bindings, Action action, bool pad) {
    const auto control = bindings.first(action, pad);
    return control ? control->label() : std::string("(unbound)");
}

std::string move_hint(const engine::Bindings& bindings, bool pad) {
    if (pad)
        return "Move with the left stick";
    // The list's order is the order of the words: keys labelled W, A, S and D give "Move with W A
    // S D". The space goes before each label once there is text, so none trails.
    std::string keys;
    for (const Action a :
         {Action::MoveForward, Action::MoveLeft, Action::MoveBack, Action::MoveRight})
        keys += (keys.empty() ? "" : " ") + label(bindings, a, false);
    return "Move with " + keys;
}

std::string aim_hint(const engine::Bindings& bindings, bool pad) {
    const auto aim = bindings.first(Action::Aim, pad);
    const auto fire = bindings.first(Action::Fire, pad);
    // Both controls must match for the fixed mouse wording; rebinding either one falls through to
    // the sentence built from labels.
    if (aim == Control::of(engine::MouseButton::Right) &&
        fire == Control::of(engine::MouseButton::Left))
        return "Hold the right mouse button to aim, left to fire";
    return "Hold " + label(bindings, Action::Aim, pad) + " to aim, " +
           label(bindings, Action::Fire, pad) + " to fire";
}

std::string switch_hint(const engine::Bindings& bindings, bool pad) {
    if (pad) {
        return "Switch weapons with " + label(bindings, Action::PreviousWeapon, true) + " / " +
               label(bindings, Action::NextWeapon, true);
    }
    return "Switch weapons with 1 - 9 or the mouse wheel";
}

void set(engine::Engine& engine, const char* path, const std::string& text) {
    engine::GameObject* object = engine.find_path(path);
    if (object == nullptr)
        return;
    if (auto* hint = object->get_component<mission::ControlHint>(); hint != nullptr)
        hint->set_text(text);
}

// The kit button's label: the control that uses a kit on the device in hand.
std::string medic_label(const engine::Bindings& bindings, engine::InputDevice device) {
    // Touch gets an empty label, and so does an unbound kit action, where label() would put
    // "(unbound)" on the button.
    if (device == engine::InputDevice::Touch)
        return {};
    const auto control = bindings.first(Action::Medic, device == engine::InputDevice::Pad);
    return control ? control->label() : std::string();
}

}  // namespace

void show_control_hints(engine::Engine& engine) {
    const engine::Input& input = engine.input();
    const engine::Bindings& bindings = input.bindings();
    const bool pad = input.device() == engine::InputDevice::Pad;
    set(engine, "Canvas/Controls/Guide/Move", move_hint(bindings, pad));
    set(engine, "Canvas/Controls/Guide/Aim", aim_hint(bindings, pad));
    set(engine, "Canvas/Controls/Guide/Switch", switch_hint(bindings, pad));
    if (engine::GameObject* kit = engine.find_path("Canvas/Vitals/Medic")) {
        const std::string label = medic_label(bindings, input.device());
        // Set only when the words differ, so a repeated call leaves an unchanged text component
        // alone.
        if (auto* text = kit->get_component<engine::Text>(); text != nullptr && text->text != label)
            text->set_text(label);
    }
}

}  // namespace kw::app

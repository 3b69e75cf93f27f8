/*
 * Presses buttons by scene path: press_button looks the object up, rules out each obstacle in turn
 * so that the log names the first one that applies, then runs the on_click bindings.
 */
#include "platform/engine/ui/button.hpp"

#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

bool Button::selectable() const {
    return interactable && enabled() && game_object().active_in_hierarchy() && !is_destroying();
}

bool press_button(Engine& engine, std::string_view object_path) {
    const std::string name = "Button " + std::string(object_path);
    GameObject* object = engine.find_path(object_path);
    if (object == nullptr || object->is_destroying()) {
        log(name + " does not exist");
        return false;
    }
    Button* button = object->get_component<Button>();
    if (button == nullptr) {
        log(name + " has no Button component");
        return false;
    }
    // selectable() tests this as well; asking first gives an inactive button its own reason in the
    // log.
    if (!object->active_in_hierarchy()) {
        log(name + " is not active");
        return false;
    }
    if (!button->selectable()) {
        log(name + " is not selectable");
        return false;
    }
    // Stays true for an empty list, and one failed binding clears it without ending the loop.
    bool pressed = true;
    for (const MethodBinding& binding : button->on_click.list) {
        if (!binding.invoke()) {
            log(name + ": the target of on_click no longer exists");
            pressed = false;
        }
    }
    return pressed;
}

// These strings are the keys scene files use, so renaming one breaks the scenes that carry it.
void Button::register_type(TypeRegistry& types) {
    types.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("first_selected", &Button::first_selected)
        .field("on_click", &Button::on_click);
}

}  // namespace kw::engine

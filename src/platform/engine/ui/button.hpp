#pragma once

#include <string_view>

#include "platform/engine/core/component.hpp"
#include "platform/engine/ui/method_binding.hpp"

namespace kw::engine {

class Engine;

// A pressable button (scene type "Button"). `interactable` is its selectable flag.
class Button : public Component {
public:
    bool interactable = true;
    // The panel's main button: the keyboard and pad focus goes to it when it comes on screen.
    bool first_selected = false;
    MethodBindings on_click;  // run in order at each press

    // Active in the hierarchy, enabled and interactable.
    bool selectable() const;

    // Registers the scene type "Button": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// Presses the button at `object_path` (any object, found with find_path): when it is
// selectable its on_click bindings run in order and the result is true. Otherwise nothing runs,
// one log line names the path and the reason ("Button Canvas/Pause/Resume is not selectable"),
// and the result is false. A button with no binding counts as pressed; a binding whose target
// is gone logs its line and the result is false, while the other bindings still run.
bool press_button(Engine& engine, std::string_view object_path);

}  // namespace kw::engine

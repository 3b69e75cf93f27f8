#pragma once

#include <string_view>

#include "platform/engine/core/component.hpp"
#include "platform/engine/ui/method_binding.hpp"

namespace kw::engine {

class Engine;

// A slider (scene type "Slider"). The value a scene file gives is held within the range when
// the slider wakes, without calling the handler.
class Slider : public Component {
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    float value = 0.0f;
    bool whole_numbers = false;  // values are rounded to the nearest integer
    bool interactable = true;
    // Called with the new value (as a float argument, unless the binding carries its own)
    // whenever set_value changes the value.
    MethodBinding on_value_changed;

    // Holds `v` within [min_value, max_value] (rounded with whole_numbers); a change calls
    // on_value_changed. NaN is ignored.
    void set_value(float v);
    // 0..1 across the range; 0 for an empty range.
    float normalized_value() const;
    bool selectable() const;

    // Registers the scene type "Slider": its fields and methods by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void awake() override;

private:
    float held(float v) const;
};

// Moves the slider at `object_path` as a user would: when it is selectable, set_value(value)
// and true; otherwise one log line naming the path and the reason, and false.
bool drag_slider(Engine& engine, std::string_view object_path, float value);

}  // namespace kw::engine

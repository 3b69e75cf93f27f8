/*
 * Keeps a slider's value inside its range and reports changes. Loaded values, handler calls and
 * user drags all pass through held, which limits and rounds them. Only set_value runs the
 * on_value_changed binding.
 */
#include "platform/engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

float Slider::held(float v) const {
    // A range written backwards still holds values between its ends.
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    // With whole_numbers and a range of 0.5 to 2.7, 2.6 rounds to 3 and is then brought back to 2,
    // the last whole number inside.
    v = std::clamp(v, lo, hi);
    // A range with no whole number inside keeps the held value as it is.
    if (whole_numbers && std::ceil(lo) <= std::floor(hi))
        v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::set_value(float v) {
    if (std::isnan(v))
        return;
    const float next = held(v);
    // Compared after limiting, so dragging on past an end calls no handler.
    if (next == value)
        return;
    // Stored before the handler runs, so a handler that reads the slider sees the new value, and
    // one that sets the same value again stops at the check above.
    value = next;
    on_value_changed.invoke(MethodArg(value));
}

float Slider::normalized_value() const {
    if (max_value == min_value)
        return 0.0f;
    // Also right for a backwards range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return (value - min_value) / (max_value - min_value);
}

bool Slider::selectable() const {
    return interactable && enabled() && game_object().active_in_hierarchy() && !is_destroying();
}

void Slider::awake() {
    // NaN would pass through the clamp unchanged, so it is replaced by min_value first.
    value = held(std::isnan(value) ? min_value : value);
}

bool drag_slider(Engine& engine, std::string_view object_path, float value) {
    const std::string name = "Slider " + std::string(object_path);
    GameObject* object = engine.find_path(object_path);
    Slider* slider = object != nullptr ? object->get_component<Slider>() : nullptr;
    if (slider == nullptr) {
        log(name + " does not exist");
        return false;
    }
    if (!slider->selectable()) {
        log(name + " is not selectable");
        return false;
    }
    slider->set_value(value);
    return true;
}

void Slider::register_type(TypeRegistry& types) {
    types.add<Slider>("Slider")
        .field("min_value", &Slider::min_value)
        .field("max_value", &Slider::max_value)
        .field("value", &Slider::value)
        .field("whole_numbers", &Slider::whole_numbers)
        .field("interactable", &Slider::interactable)
        .field("on_value_changed", &Slider::on_value_changed)
        .method("SetValue", &Slider::set_value);
}

}  // namespace kw::engine

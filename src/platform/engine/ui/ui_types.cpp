/*
 * Connects the UI component classes to the global type registry under the names used in scene
 * data. Fields registered here can be set from a scene, and methods registered here can be found
 * by a MethodBinding.
 */
#include "platform/engine/ui/ui_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/options_button.hpp"
#include "platform/engine/ui/rect_transform.hpp"
#include "platform/engine/ui/slider.hpp"

namespace kw::engine {

// The strings are part of the scene format: renaming one breaks scenes that use it, even though
// the C++ code still compiles.
void register_ui_types() {
    auto& types = TypeRegistry::global();
    types.add<Canvas>("Canvas").field("sort_order", &Canvas::sort_order);
    types.add<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("font_size", &Text::font_size);
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill_amount", &Image::fill_amount);
    types.add<RectTransform>("RectTransform")
        .field("anchor_min", &RectTransform::anchor_min)
        .field("anchor_max", &RectTransform::anchor_max)
        .field("pivot", &RectTransform::pivot)
        .field("position", &RectTransform::position)
        .field("size", &RectTransform::size);
    types.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click);
    // Registering the method is what lets a button's on_click name "Open"; an unregistered method
    // is not found when the binding is linked.
    types.add<OptionsButton>("OptionsButton").method("Open", &OptionsButton::Open);
    // SetValue goes through set_value, so a bound call is clamped and can in turn trigger
    // on_value_changed.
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

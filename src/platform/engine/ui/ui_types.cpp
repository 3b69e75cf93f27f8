#include "platform/engine/ui/ui_types.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"

namespace kw::engine {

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
    types.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("on_click", &Button::on_click);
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

#include "platform/engine/ui/graphic.hpp"

#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

void Canvas::register_type(TypeRegistry& types) {
    types.add<Canvas>("Canvas").field("sort_order", &Canvas::sort_order);
}

void Text::register_type(TypeRegistry& types) {
    types.add<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("font_size", &Text::font_size);
}

void Image::register_type(TypeRegistry& types) {
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill_amount", &Image::fill_amount);
}

}  // namespace kw::engine

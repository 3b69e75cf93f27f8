/*
 * Ties the drawable UI components to scene data: the register_type functions publish their fields
 * by name, and the codec for TextAlign turns the alignment into a word and back.
 */
#include "platform/engine/ui/graphic.hpp"

#include <array>

#include "platform/engine/core/reflection.hpp"

namespace kw::engine {
namespace {

// Indexed by the enumerator's value, so the order must match TextAlign: "center" is at 1, as is
// TextAlign::Center. A new alignment needs an entry in both.
constexpr std::array<const char*, 3> kAlignNames = {"left", "center", "right"};

}  // namespace

void FieldCodec<TextAlign>::read(const nlohmann::json& j, TextAlign& v, LoadContext&) {
    if (j.is_string()) {
        for (std::size_t i = 0; i < kAlignNames.size(); ++i) {
            if (j.get<std::string>() == kAlignNames[i]) {
                v = static_cast<TextAlign>(i);
                return;
            }
        }
    }
    // Reached by non-strings and unknown words alike, with `v` left unchanged; the match is exact,
    // so "Left" fails too.
    throw FieldError("expected \"left\", \"center\" or \"right\", got " + j.dump());
}

nlohmann::json FieldCodec<TextAlign>::write(TextAlign v, SaveContext&) {
    return kAlignNames[static_cast<std::size_t>(v)];
}

void Canvas::register_type(TypeRegistry& types) {
    types.add<Canvas>("Canvas").field("sort_order", &Canvas::sort_order);
}

void Text::register_type(TypeRegistry& types) {
    types.add<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("font_size", &Text::font_size)
        .field("align", &Text::align)
        .field("icon", &Text::icon);
}

void Image::register_type(TypeRegistry& types) {
    types.add<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fill_amount", &Image::fill_amount)
        .field("rotation", &Image::rotation)
        .field("raycast_target", &Image::raycast_target);
}

}  // namespace kw::engine

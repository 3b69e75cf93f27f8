#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {

// Root of a UI tree; the window draws the active UI objects below each enabled canvas, lower
// sort_order first.
class Canvas : public Component {
public:
    int sort_order = 0;

    // Registers the scene type "Canvas": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// Where a label's lines sit across its rectangle.
enum class TextAlign { Left, Center, Right };

// An on-screen text label (scene type "Text").
class Text : public Component {
public:
    std::string text;
    glm::vec4 color{1.0f};  // r, g, b, a in 0..1
    int font_size = 14;     // pixels
    TextAlign align = TextAlign::Center;
    // A picture set before the first line, a line tall (an Image sprite name: "icon_cash");
    // the two are placed together as `align` says. Empty for none.
    std::string icon;

    void set_text(std::string value) { text = std::move(value); }

    // Registers the scene type "Text": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// A picture (scene type "Image"): a sprite by name, tinted; fill_amount shows that part of it
// (radial or horizontal fills, as the window draws them). Sprites that point somewhere (an
// arrow) turn by `rotation`. A picture that is no raycast target never takes the pointer, so
// screen effects over the HUD leave its buttons clickable.
class Image : public Component {
public:
    std::string sprite;  // empty draws a plain rectangle of `color`
    glm::vec4 color{1.0f};
    float fill_amount = 1.0f;    // 0..1
    float rotation = 0.0f;       // degrees, clockwise on screen
    bool raycast_target = true;  // takes the pointer where it is seen

    // Held within 0..1.
    void set_fill_amount(float amount) { fill_amount = std::clamp(amount, 0.0f, 1.0f); }

    // Registers the scene type "Image": its fields by their scene names.
    static void register_type(TypeRegistry& types);
};

// Scene files carry TextAlign as "left", "center" or "right".
template <>
struct FieldCodec<TextAlign> {
    static void read(const nlohmann::json& j, TextAlign& v, LoadContext& ctx);
    static nlohmann::json write(TextAlign v, SaveContext& ctx);
};

}  // namespace kw::engine

/*
 * Paints the interface into an ImGui draw list from the flat list of elements that the engine lays
 * out afresh for each call. The list's order is the paint order, so later elements cover earlier
 * ones. A button element takes a path of its own: its look is worked out from the pointer, then
 * come plate, label and focus ring. Other elements show their picture, slider and text, in that
 * order. Nothing is kept between calls, and sizes in reference pixels are multiplied by the
 * element's scale.
 */
#include "platform/window/ui_drawer.hpp"

#include <imgui.h>
#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/window/icon_sheet.hpp"
#include "platform/window/imgui_convert.hpp"
#include "platform/window/sprites.hpp"
#include "platform/window/ui_fonts.hpp"
#include "platform/window/ui_skin.hpp"

namespace kw::window {
namespace {

// Hovered also stands for a focused button and for one still held after the pointer has slid off
// it.
enum class Look { Normal, Hovered, Pressed, Disabled };

// The first match wins: disabled, then held, then hovered or focused. The element must have a
// button.
Look look_of(const engine::UiElement& e, const UiPointer& pointer, const std::string& path) {
    if (!e.button->selectable())
        return Look::Disabled;
    // The empty test keeps "nothing is held" from matching a button whose path is empty.
    if (!pointer.pressed.empty() && pointer.pressed == path)
        return pointer.hovered == path ? Look::Pressed : Look::Hovered;
    return pointer.hovered == path || pointer.focused == path ? Look::Hovered : Look::Normal;
}

// A bright ring just outside the button, thick enough to find at a glance from the sofa: the
// skin's amber, white around an amber (primary) plate.
void draw_focus_ring(ImDrawList& list, const engine::UiElement& e) {
    const bool primary = e.image != nullptr && e.image->sprite == "primary";
    const float gap = 4.0f * e.scale;
    const glm::vec2 lo = e.rect.min - glm::vec2(gap);
    const glm::vec2 hi = e.rect.max + glm::vec2(gap);
    // Capped at 30% of the ring's height so that low buttons keep straight sides: a 20 pixel
    // button at scale 1 has a 28 pixel ring, rounded by 8.4 instead of 10.
    const float rounding = std::min(10.0f * e.scale, (hi.y - lo.y) * 0.3f);
    const float width = std::max(2.0f, 3.0f * e.scale);
    // The dark copy, one pixel down and right, goes first so that the ring lies over it and stands
    // out on pale backdrops.
    list.AddRect(v(lo + glm::vec2(1.0f)), v(hi + glm::vec2(1.0f)), rgba({0, 0, 0, 0.6f}), rounding,
                 0, width);
    list.AddRect(v(lo), v(hi), rgba(primary ? skin::kText : skin::kFocus), rounding, 0, width);
}

// Buttons with no picture or the "primary" one get a skin plate in `fill`; others use their
// picture as the face and ignore `fill`. `edge` outlines both kinds.
void draw_button_plate(ImDrawList& list, const engine::UiElement& e, Look look) {
    const float rounding = std::min(skin::kPlateRounding * e.scale, e.rect.size().y * 0.3f);
    const bool primary = e.image != nullptr && e.image->sprite == "primary";
    glm::vec4 fill = primary ? skin::kPrimary : skin::kPlate;
    glm::vec4 edge = skin::kPlateEdge;
    switch (look) {
        case Look::Hovered:
            fill = primary ? skin::kPrimaryHover : skin::kHover;
            edge = skin::kLitEdge;
            break;
        case Look::Pressed:
            fill = primary ? skin::kPrimaryPressed : skin::kPressed;
            edge = skin::kLitEdge;
            break;
        // Primary plates lose their amber here too, so a disabled button looks the same whatever
        // its importance.
        case Look::Disabled:
            fill = skin::kDisabled;
            edge = skin::kDisabledEdge;
            break;
        case Look::Normal:
            break;
    }
    if (e.image != nullptr && !primary) {
        // The picture is the button's face; states shade it.
        glm::vec4 tint = e.image->color;
        // The mix moves alpha as well: a half-transparent picture goes from 0.5 to 0.625 under the
        // pointer. The pressed tint leaves alpha alone.
        if (look == Look::Hovered)
            tint = glm::mix(tint, glm::vec4(1.0f), 0.25f);
        else if (look == Look::Pressed)
            tint *= glm::vec4(0.7f, 0.7f, 0.7f, 1.0f);
        else if (look == Look::Disabled)
            tint = glm::vec4(glm::vec3(0.45f), tint.a * 0.5f);
        draw_sprite(list, e.image->sprite.empty() ? "plate" : e.image->sprite, e.rect.min,
                    e.rect.max, tint, e.image->fill_amount);
    } else {
        list.AddRectFilled(v(e.rect.min), v(e.rect.max), rgba(fill), rounding);
        // A lighter top half: the plate catches the light.
        const glm::vec2 mid{e.rect.max.x, e.rect.center().y};
        // Only the top corners are rounded, since the lower side of this strip crosses the middle
        // of the plate.
        list.AddRectFilled(v(e.rect.min), v(mid), rgba({1, 1, 1, 0.05f}), rounding,
                           ImDrawFlags_RoundCornersTop);
    }
    list.AddRect(v(e.rect.min), v(e.rect.max), rgba(edge), rounding, 0,
                 std::max(1.0f, skin::kEdgeWidth * e.scale));
}

// An interactable slider is a bar with a knob; one the player cannot move is a meter (a health
// bar), green when full, turning red as it empties.
void draw_slider(ImDrawList& list, const engine::UiElement& e) {
    // `interactable` picks between meter and bar; `selectable()` only dims the bar.
    const engine::Slider& s = *e.slider;
    const glm::vec2 size = e.rect.size();
    const float t = s.normalized_value();
    if (!s.interactable) {
        const float rounding = std::min(4.0f * e.scale, size.y * 0.5f);
        list.AddRectFilled(v(e.rect.min), v(e.rect.max), rgba({0, 0, 0, 0.55f}), rounding);
        // Half full gives the midpoint of the two colours, a muted orange of 0.575, 0.475, 0.2.
        const glm::vec4 fill =
            glm::mix(glm::vec4(0.85f, 0.15f, 0.1f, 0.95f), glm::vec4(0.3f, 0.8f, 0.3f, 0.95f), t);
        if (t > 0.0f) {
            list.AddRectFilled(v(e.rect.min), v({e.rect.min.x + size.x * t, e.rect.max.y}),
                               rgba(fill), rounding);
        }
        list.AddRect(v(e.rect.min), v(e.rect.max), rgba({1, 1, 1, 0.6f}), rounding, 0,
                     std::max(1.0f, e.scale));
        return;
    }
    // A 40 pixel high slider gets a 12 pixel bar and a knob of radius 18.
    const float bar = std::max(4.0f, size.y * 0.3f);
    const glm::vec2 lo{e.rect.min.x, e.rect.center().y - bar * 0.5f};
    const glm::vec2 hi{e.rect.max.x, e.rect.center().y + bar * 0.5f};
    const float alpha = s.selectable() ? 1.0f : 0.45f;
    list.AddRectFilled(v(lo), v(hi), rgba({0, 0, 0, 0.55f * alpha}), bar * 0.5f);
    const float x = lo.x + (hi.x - lo.x) * t;
    list.AddRectFilled(v(lo), v({x, hi.y}), rgba({0.35f, 0.65f, 0.95f, alpha}), bar * 0.5f);
    // The knob's centre travels the full width, so at either end half of the knob hangs outside
    // the rectangle.
    list.AddCircleFilled(v({x, e.rect.center().y}), std::max(bar, size.y * 0.45f),
                         rgba({0.95f, 0.95f, 0.95f, alpha}), 24);
}

// The left edge of text `width` wide, set in `rect` as `align` says.
float aligned_x(const engine::ScreenRect& rect, float width, engine::TextAlign align) {
    switch (align) {
        case engine::TextAlign::Left:
            return rect.min.x;
        case engine::TextAlign::Right:
            return rect.max.x - width;
        case engine::TextAlign::Center:
            break;
    }
    // Text wider than the rectangle overhangs both sides equally: 120 in 100 starts 10 to the
    // left.
    return rect.min.x + (rect.size().x - width) * 0.5f;
}

// Draws a picture: an interface icon ("icon_cash") from the sheet, else a generated sprite.
void draw_picture(ImDrawList& list, const IconSheet& icons, std::string_view sprite, glm::vec2 min,
                  glm::vec2 max, glm::vec4 color, float fill, float rotation = 0.0f) {
    constexpr std::string_view kIcon = "icon_";
    // `substr` shortens itself to the name's length, so names shorter than the prefix need no
    // check. Icons take no fill or rotation.
    if (sprite.substr(0, kIcon.size()) == kIcon) {
        icons.draw(list, sprite.substr(kIcon.size()), min, max, color);
        return;
    }
    draw_sprite(list, sprite, min, max, color, fill, rotation);
}

// Icon and text are measured and aligned as one block, `lead` being the part before the text. At
// 30 pixels the icon is 37.5 wide and the gap 9, so `lead` is 46.5.
void draw_text(ImDrawList& list, const UiFonts& fonts, const IconSheet& icons,
               const engine::UiElement& e, bool bold, float alpha) {
    const engine::Text& t = *e.text;
    if (t.text.empty() && t.icon.empty())
        return;
    const float pixels = static_cast<float>(std::max(1, t.font_size)) * e.scale;
    ImFont* font = fonts.pick(pixels, bold);
    const glm::vec2 size = e.rect.size();
    // The icon takes a line's height and a gap before the text.
    const float icon = t.icon.empty() ? 0.0f : pixels * 1.25f;
    const float lead = icon > 0.0f && !t.text.empty() ? icon + pixels * skin::kIconGap : icon;
    // Kept above zero because ImGui takes a wrap width of 0 as no wrapping.
    const float room = std::max(1.0f, size.x - lead);
    const ImVec2 one_line = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, t.text.c_str());
    // Half a pixel of slack keeps rounding from wrapping text that just fits.
    const bool fits = one_line.x <= room + 0.5f;
    // Too wide for one line: wrapped, placed as a block.
    const ImVec2 block =
        fits ? one_line : font->CalcTextSizeA(pixels, FLT_MAX, room, t.text.c_str());
    // In a 200 wide rectangle, a centred block with a lead of 40 and text of 100 starts at 30,
    // which puts the text at 70.
    const glm::vec2 at{aligned_x(e.rect, lead + block.x, t.align) + lead,
                       e.rect.center().y - block.y * 0.5f};
    glm::vec4 color = t.color;
    color.a *= alpha;
    if (icon > 0.0f) {
        const glm::vec2 lo{at.x - lead, e.rect.center().y - icon * 0.5f};
        // White with the text's alpha: the icon keeps its own colours but fades with its label.
        draw_picture(list, icons, t.icon, lo, lo + glm::vec2(icon), {1, 1, 1, color.a}, 1.0f);
    }
    if (t.text.empty())
        return;
    // Scaled by the text's alpha, so a label at half strength has a shadow of 0.35 instead of 0.7.
    const ImU32 shadow = rgba({0, 0, 0, skin::kTextShadow.a * color.a});
    const glm::vec2 offset(std::max(1.0f, pixels / 16.0f));
    // Must be the width used for measuring, or the lines would break differently from the block
    // that was centred.
    const float wrap = fits ? 0.0f : room;
    list.AddText(font, pixels, v(at + offset), shadow, t.text.c_str(), nullptr, wrap);
    list.AddText(font, pixels, v(at), rgba(color), t.text.c_str(), nullptr, wrap);
}

}  // namespace

void draw_ui(ImDrawList& list, const UiFonts& fonts, const IconSheet& icons,
             const engine::Engine& engine, glm::vec2 window_size, const UiPointer& pointer,
             bool show_crosshair) {
    const std::vector<engine::UiElement> elements = engine::ui_elements(engine, window_size);
    // A screen's shade stands for the opaque panel it replaces: what lies below it is hidden.
    const auto screen = std::find_if(elements.rbegin(), elements.rend(), [](const auto& e) {
        // A button wearing this picture is no backdrop and hides nothing.
        return e.image != nullptr && e.button == nullptr && e.image->sprite == "shade";
    });
    // `base()` points one past the element found, so stepping back lands on the shade itself,
    // which is drawn too. With a shade at index 5, `base()` is 6 and drawing starts at 5.
    const auto first = screen == elements.rend() ? elements.begin() : std::prev(screen.base());
    for (auto it = first; it != elements.end(); ++it) {
        const engine::UiElement& e = *it;
        // The button branch has already used the picture and text, so it must `continue`, or both
        // would be painted a second time over the plate.
        if (e.button != nullptr) {
            const std::string path = e.object->path();
            const Look look = look_of(e, pointer, path);
            draw_button_plate(list, e, look);
            if (e.text != nullptr)
                draw_text(list, fonts, icons, e, true, look == Look::Disabled ? 0.5f : 1.0f);
            // Tested apart from the look, so a focused button shows its ring even when disabled.
            if (pointer.focused == path)
                draw_focus_ring(list, e);
            continue;
        }
        if (e.image != nullptr) {
            const bool crosshair = e.image->sprite == "crosshair";
            // Only the picture is left out; a slider or text on the same element is still drawn.
            if (!crosshair || show_crosshair) {
                draw_picture(list, icons, e.image->sprite, e.rect.min, e.rect.max, e.image->color,
                             e.image->fill_amount, e.image->rotation);
            }
        }
        if (e.slider != nullptr)
            draw_slider(list, e);
        // Bold starts at size 24 before scaling, so the weight does not change with the window
        // size.
        if (e.text != nullptr)
            draw_text(list, fonts, icons, e, e.text->font_size >= 24, 1.0f);
    }
}

}  // namespace kw::window

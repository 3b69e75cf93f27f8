/*
 * Turns the UI trees of a scene into a flat list of window rectangles and finds the button under
 * the pointer. ui_elements sorts the enabled canvases and walks each with collect, which places
 * every object inside its parent's rectangle by layout_rect. button_at reads the same list from
 * the back, so clicks follow the order of drawing.
 */
#include "platform/engine/ui/ui_layout.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/rect_transform.hpp"
#include "platform/engine/ui/slider.hpp"

namespace kw::engine {
namespace {

void collect(GameObject& object, const ScreenRect& parent, float scale,
             std::vector<UiElement>& out) {
    // Checking the object's own flag is enough below the canvas, because the walk never enters the
    // children of an inactive object.
    if (!object.active_self())
        return;
    ScreenRect rect = parent;
    if (const auto* r = object.get_component<RectTransform>(); r != nullptr && r->enabled()) {
        rect = layout_rect(parent, r->anchor_min, r->anchor_max, r->pivot, r->position, r->size,
                           scale);
    }
    UiElement element{&object, rect, scale};
    // A disabled component counts as absent, so a disabled Image catches no pointer while the
    // object's children are still laid out.
    auto enabled = [](auto* c) { return c != nullptr && c->enabled() ? c : nullptr; };
    element.image = enabled(object.get_component<Image>());
    element.text = enabled(object.get_component<Text>());
    element.button = enabled(object.get_component<Button>());
    element.slider = enabled(object.get_component<Slider>());
    out.push_back(element);
    for (Transform* child : object.transform().children())
        collect(child->game_object(), rect, scale, out);
}

}  // namespace

float canvas_scale(glm::vec2 window_size) {
    // A 1920 by 1440 window gives min(1.5, 2) = 1.5.
    return std::max(0.0f, std::min(window_size.x / kReferenceResolution.x,
                                   window_size.y / kReferenceResolution.y));
}

// With a 1280 by 720 parent at the origin, scale 1, anchors and pivot at 0.5, no offset and size
// 100 by 30, both anchors fall on (640, 360) and the result runs from (590, 345) to (690, 375).
ScreenRect layout_rect(const ScreenRect& parent, glm::vec2 anchor_min, glm::vec2 anchor_max,
                       glm::vec2 pivot, glm::vec2 position, glm::vec2 size, float scale) {
    const glm::vec2 extent = parent.size();
    const glm::vec2 a0 = parent.min + anchor_min * extent;
    const glm::vec2 a1 = parent.min + anchor_max * extent;
    // With anchors apart, a negative size insets the stretched area; one larger than the area
    // gives an empty rectangle, not an inverted one.
    const glm::vec2 rect_size = glm::max(a1 - a0 + size * scale, glm::vec2(0.0f));
    const glm::vec2 reference = a0 + (a1 - a0) * pivot;
    const glm::vec2 min = reference + position * scale - pivot * rect_size;
    return {min, min + rect_size};
}

std::vector<UiElement> ui_elements(const Engine& engine, glm::vec2 window_size) {
    std::vector<Canvas*> canvases = engine.find_objects_of_type<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !c->enabled(); });
    // Stable, so canvases with equal sort_order keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sort_order < b->sort_order;
    });
    const float scale = canvas_scale(window_size);
    std::vector<UiElement> out;
    for (Canvas* canvas : canvases)
        collect(canvas->game_object(), ScreenRect{{0.0f, 0.0f}, window_size}, scale, out);
    return out;
}

namespace {

// A button's plate, or a picture that can be seen, takes the pointer from what lies under it.
bool catches_pointer(const UiElement& e) {
    // Holds for a locked button too, so it shields what lies beneath it.
    if (e.button != nullptr)
        return true;
    return e.image != nullptr && e.image->raycast_target && e.image->color.a > 0.0f &&
           e.image->fill_amount > 0.0f;
}

}  // namespace

std::string button_at(const Engine& engine, glm::vec2 window_size, glm::vec2 pointer) {
    const auto elements = ui_elements(engine, window_size);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!catches_pointer(*it) || !it->rect.contains(pointer))
            continue;
        // A picture or label inside a button presses that button.
        for (const Transform* t = &it->object->transform(); t != nullptr; t = t->parent()) {
            const auto* button = t->game_object().get_component<Button>();
            // A disabled Button is passed over and the search goes on to its ancestors, whereas an
            // enabled one that is not selectable ends it with no press.
            if (button != nullptr && button->enabled())
                return button->selectable() ? t->game_object().path() : std::string();
        }
        return {};
    }
    return {};
}

}  // namespace kw::engine

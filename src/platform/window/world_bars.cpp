/*
 * Adds a bar to the world for each slider that does not belong to the UI. The camera's axes are
 * read once and shared, so the bars lie parallel to the view instead of each turning towards the
 * eye's position. Each slider that is kept gives a plate and, if its value is above zero, a fill.
 */
#include "platform/window/world_bars.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/rect_transform.hpp"
#include "platform/engine/ui/slider.hpp"

namespace kw::window {
namespace {

// Metres: readable through the scope at a hundred metres, small beside a soldier up close.
constexpr float kWidth = 0.8f;
constexpr float kHeight = 0.1f;
constexpr float kBorder = 0.02f;
// The fill stands this much nearer the camera than the plate, so it is never hidden by it.
constexpr float kFillLift = 0.01f;
constexpr glm::vec4 kPlate{0.08f, 0.08f, 0.08f, 1.0f};
constexpr glm::vec4 kFill{0.85f, 0.12f, 0.1f, 1.0f};

bool on_canvas(const engine::GameObject& object) {
    if (object.get_component<engine::RectTransform>() != nullptr)
        return true;
    // The walk starts at the object itself, so a Canvas on the same object counts as well as one
    // further up.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (t->game_object().get_component<engine::Canvas>() != nullptr)
            return true;
    }
    return false;
}

ShapeInstance box(glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec3 towards_eye,
                  glm::vec3 size, glm::vec4 color) {
    ShapeInstance inst;
    // The columns are the axes times the size, so one matrix turns, scales and places the unit
    // box.
    inst.model = glm::mat4(glm::vec4(right * size.x, 0.0f), glm::vec4(up * size.y, 0.0f),
                           glm::vec4(towards_eye * size.z, 0.0f), glm::vec4(centre, 1.0f));
    inst.size = size;
    inst.color = color;
    inst.params.w = 1.0f;
    return inst;
}

}  // namespace

void world_bars(const engine::Engine& engine, const engine::Transform& eye,
                std::vector<ShapeInstance>& out) {
    const glm::vec3 right = eye.right();
    const glm::vec3 up = eye.up();
    const glm::vec3 towards_eye = -eye.forward();
    for (const engine::Slider* slider : engine.find_objects_of_type<engine::Slider>()) {
        if (on_canvas(slider->game_object()))
            continue;
        const glm::vec3 centre = slider->game_object().transform().position();
        out.push_back(box(centre, right, up, towards_eye, {kWidth, kHeight, kFillLift}, kPlate));
        const float share = slider->normalized_value();
        if (share <= 0.0f)
            continue;
        const float inner = kWidth - 2.0f * kBorder;
        const float filled = inner * share;
        // The shift keeps the left end fixed. With a share of 0.5, inner is 0.76 and filled 0.38,
        // so the centre moves 0.19 to the left and the fill starts at -0.38, just where a full one
        // does.
        const glm::vec3 fill_centre =
            centre + right * (filled - inner) * 0.5f + towards_eye * kFillLift;
        out.push_back(box(fill_centre, right, up, towards_eye,
                          {filled, kHeight - 2.0f * kBorder, kFillLift}, kFill));
    }
}

}  // namespace kw::window

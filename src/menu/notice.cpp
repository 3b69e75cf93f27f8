/*
 * Shows a message and fades it out by scaling the opacities the scene gave its label and plate.
 * awake remembers those opacities, show restarts the countdown, and update runs it down and hides
 * the object.
 */
#include "menu/notice.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"

namespace kw::menu {

void Notice::awake() {
    if (const auto* text = game_object().get_component<engine::Text>())
        text_alpha_ = text->color.a;
    if (const auto* plate = game_object().get_component<engine::Image>())
        plate_alpha_ = plate->color.a;
}

void Notice::show(std::string text) {
    // Activating first runs awake, which takes the scene's opacities, before they change.
    game_object().set_active(true);
    if (auto* label = game_object().get_component<engine::Text>())
        label->set_text(std::move(text));
    left_ = seconds;
    set_opacity(1.0f);
}

void Notice::update() {
    left_ -= engine().time().unscaled_delta_time;
    // Tested before the fade, so a negative time never becomes an opacity.
    if (left_ <= 0.0f) {
        game_object().set_active(false);
        return;
    }
    // With a fade of 0.8 and 0.2 seconds left the opacity is 0.25; above 0.8 it stays 1. A fade of
    // 0 skips the division.
    set_opacity(fade > 0.0f ? std::min(1.0f, left_ / fade) : 1.0f);
}

// Scales the remembered alpha, not the current one, or each frame's fade would multiply the last.
void Notice::set_opacity(float opacity) {
    if (auto* text = game_object().get_component<engine::Text>())
        text->color.a = text_alpha_ * opacity;
    if (auto* plate = game_object().get_component<engine::Image>())
        plate->color.a = plate_alpha_ * opacity;
}

void Notice::register_type(engine::TypeRegistry& types) {
    types.add<Notice>("Notice").field("seconds", &Notice::seconds).field("fade", &Notice::fade);
}

}  // namespace kw::menu

/*
 * Teaches the player the controls by fading out hint lines once their controls have been used.
 * Each frame update first adds the controls in use to flags.learned_controls, then lowers the
 * opacity of lines whose controls are all in that set, and writes opacity, wording and active
 * state to the line's object. The Text's own words have to be stored by start beforehand, because
 * update overwrites them.
 */
#include "mission/control_hints.hpp"

#include <algorithm>
#include <string_view>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "state/flags.hpp"

namespace kw::mission {
namespace {

using state::flags;

constexpr float kFadeSeconds = 1.0f;

// An empty controls list also counts as learned, since all_of is true for no elements; start then
// hides such a line at once.
bool learned(const ControlHint& line) {
    return std::all_of(line.controls.begin(), line.controls.end(),
                       [](const std::string& c) { return flags.learned_controls.contains(c); });
}

}  // namespace

// Looks at direct children only, so a hint nested deeper is not found.
std::vector<ControlHint*> ControlHints::lines() const {
    std::vector<ControlHint*> found;
    for (const engine::Transform* child : transform().children()) {
        if (auto* line = child->game_object().get_component<ControlHint>())
            found.push_back(line);
    }
    return found;
}

void ControlHints::start() {
    for (ControlHint* line : lines()) {
        const auto* text = line->game_object().get_component<engine::Text>();
        // Words already given through set_text win over the Text's own.
        if (text != nullptr && line->text_.empty())
            line->text_ = text->text;
        if (learned(*line)) {
            // Opacity 0 is what keeps the line away: update reactivates a line whose opacity is
            // above 0.
            line->opacity_ = 0.0f;
            line->game_object().set_active(false);
        }
    }
}

void ControlHints::note_used_controls() {
    engine::GameObject* body = framework::player_rig(engine()).body();
    auto* input = body != nullptr ? body->get_component<framework::InputControl>() : nullptr;
    if (input == nullptr)
        return;
    input->read_input();
    const bool slot = std::any_of(input->select_slot_press.begin(), input->select_slot_press.end(),
                                  [](bool pressed) { return pressed; });
    const std::pair<std::string_view, bool> used[] = {
        {"move", input->forward_input != 0.0f || input->sideways_input != 0.0f},
        {"aim", input->zoom_hold},
        {"fire", input->fire_press},
        {"switch", input->select_next_press || input->select_prev_press || slot ||
                       input->holster_press || input->mouse_wheel != 0.0f},
    };
    for (const auto& [control, now] : used) {
        if (now && !flags.learned_controls.contains(control))
            flags.learned_controls.emplace(control);
    }
}

void ControlHints::update() {
    note_used_controls();
    const engine::GameObject* body = framework::player_rig(engine()).body();
    const auto* player = body != nullptr ? body->get_component<framework::FPSPlayer>() : nullptr;
    const bool zoomed = player != nullptr && player->zoomed;
    const bool touch = engine().input().touch_used();
    // Unscaled time lets the fade go on at time scale 0; a frame of 0.02 s takes 0.02 off the
    // opacity, so a full fade takes about 50 such frames.
    const float step = engine().time().unscaled_delta_time / kFadeSeconds;
    for (ControlHint* line : lines()) {
        if (line->opacity_ > 0.0f && learned(*line))
            line->opacity_ = std::max(0.0f, line->opacity_ - step);
        if (auto* text = line->game_object().get_component<engine::Text>()) {
            text->color.a = line->opacity_;
            text->text = touch && !line->touch_text.empty() ? line->touch_text : line->text_;
        }
        // Zooming leaves the opacity alone, so a line comes back as far faded as it has got by
        // then.
        const bool shown = line->opacity_ > 0.0f && !zoomed;
        if (line->game_object().active_self() != shown)
            line->game_object().set_active(shown);
    }
}

void ControlHint::register_type(engine::TypeRegistry& types) {
    types.add<ControlHint>("ControlHint")
        .field("controls", &ControlHint::controls)
        .field("touch_text", &ControlHint::touch_text);
}

void ControlHints::register_type(engine::TypeRegistry& types) {
    types.add<ControlHints>("ControlHints");
}

}  // namespace kw::mission

/*
 * Answers Escape and the pause action. Both go through toggle_pause, which acts only where there
 * is a game manager; Escape alone goes on, elsewhere, to click a button that backs out of the
 * screen.
 */
#include "app/menu_keys.hpp"

#include "mission/game_manager.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/ui_layout.hpp"

namespace kw::app {
namespace {

// The mission's pause panel: the game manager's second panel.
bool pause_panel_shown(const mission::GameManager& manager) {
    return manager.panels.size() > 1 && manager.panels[1].get() != nullptr &&
           manager.panels[1]->active_self();
}

// In a mission: pauses it in play, resumes it from its pause panel. False outside one.
bool toggle_pause(engine::Engine& engine, const window::FrameView& view) {
    auto* manager = engine.find_object_of_type<mission::GameManager>();
    if (manager == nullptr)
        return false;
    if (view.playing)
        manager->Pause();
    else if (pause_panel_shown(*manager))
        manager->Resume();
    // True even when nothing was toggled, as when another panel is up, so Escape in a mission does
    // not go on to click a button.
    return true;
}

bool backs_out(const std::string& name) {
    return name == "Back" || name == "Close" || name == "No";
}

void on_escape(engine::Engine& engine, const window::FrameView& view, glm::vec2 size) {
    if (toggle_pause(engine, view))
        return;
    const auto elements = engine::ui_elements(engine, size);
    // Searched from the last element back: where several buttons match, the last one listed is
    // clicked and the search ends.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->button != nullptr && it->button->selectable() && backs_out(it->object->name())) {
            engine.input().click_ui(it->object->path());
            return;
        }
    }
}

}  // namespace

void answer_menu_keys(engine::Engine& engine, const window::FrontEnd& front,
                      const window::WindowEvents& events, const window::FrameView& view) {
    const engine::Input& input = engine.input();
    // Escape is answered through the window's event alone. If the Pause action comes from that key
    // without the event, the second branch ignores it.
    if (events.escape) {
        on_escape(engine, view, glm::vec2(front.window_size()));
    } else if (input.action_down(engine::Action::Pause) && !input.key_down(engine::Key::Escape) &&
               !front.options_open()) {
        toggle_pause(engine, view);
    }
}

}  // namespace kw::app

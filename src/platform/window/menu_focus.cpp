/*
 * Keeps the path of one button as the focus of the menus and moves it by direction. Both jobs rest
 * on the same test, whether a click at a button's centre would reach that button. follow settles
 * the focus against the buttons now on screen and remembers which main buttons it saw; move steps
 * from that focus, so it needs a follow before it to have a place to start. Between calls only
 * paths are kept, no pointers to elements.
 */
#include "platform/window/menu_focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/ui/button.hpp"

namespace kw::window {

namespace {

// Selectable, with a size, and not covered by something drawn above it: the mouse could press
// it, so the focus may rest on it.
bool reachable(const engine::Engine& engine, glm::vec2 window_size, const engine::UiElement& e,
               const std::string& path) {
    // The null test comes first because the others read through e.button. Only the centre counts:
    // a button with a covered edge still passes, one with a covered centre does not.
    return e.button != nullptr && e.button->selectable() && e.rect.size().x > 0.0f &&
           e.rect.size().y > 0.0f &&
           engine::button_at(engine, window_size, e.rect.center()) == path;
}

}  // namespace

std::vector<MenuFocus::Target> MenuFocus::targets(const engine::Engine& engine,
                                                  glm::vec2 window_size) {
    std::vector<Target> found;
    for (const engine::UiElement& e : engine::ui_elements(engine, window_size)) {
        if (e.button == nullptr)
            continue;
        std::string path = e.object->path();
        if (reachable(engine, window_size, e, path))
            found.push_back({std::move(path), e.rect, e.button->first_selected});
    }
    return found;
}

// Chooses in this order: a main button not there at the last call, the present focus if still
// reachable, the last drawn main button, the first reachable button, none.
void MenuFocus::follow(const engine::Engine& engine, glm::vec2 window_size) {
    // Only the main buttons, the focused one and, when needed, the first reachable one are
    // tested for cover: the full test of every button is for moves.
    const std::vector<engine::UiElement> elements = engine::ui_elements(engine, window_size);
    std::vector<std::string> mains;
    std::string new_main;
    std::string top_main;
    bool still_there = false;
    for (const engine::UiElement& e : elements) {
        if (e.button == nullptr || !e.button->selectable())
            continue;
        const bool main = e.button->first_selected;
        if (!main && still_there)
            continue;
        const std::string path = e.object->path();
        if (!main && path != focused_)
            continue;
        if (!reachable(engine, window_size, e, path))
            continue;
        if (path == focused_)
            still_there = true;
        if (!main)
            continue;
        mains.push_back(path);
        top_main = path;  // the last drawn is the topmost panel's
        // A main button covered by a panel drops out of the list, so once the panel closes it
        // counts as new and takes the focus again.
        if (std::find(mains_shown_.begin(), mains_shown_.end(), path) == mains_shown_.end())
            new_main = path;
    }
    // Stored before the returns below; otherwise the same main button would look new on every call
    // and undo each move away from it.
    mains_shown_ = std::move(mains);
    if (!new_main.empty()) {
        focused_ = new_main;
        return;
    }
    if (still_there)
        return;
    if (!top_main.empty()) {
        focused_ = top_main;
        return;
    }
    focused_.clear();
    for (const engine::UiElement& e : elements) {
        if (e.button == nullptr)
            continue;
        if (std::string path = e.object->path(); reachable(engine, window_size, e, path)) {
            focused_ = std::move(path);
            return;
        }
    }
}

void MenuFocus::move(const engine::Engine& engine, glm::vec2 window_size, MenuMove direction) {
    const std::vector<Target> on_screen = targets(engine, window_size);
    const auto from = std::find_if(on_screen.begin(), on_screen.end(),
                                   [&](const Target& t) { return t.path == focused_; });
    // With no focus, or one that has gone, nothing moves until follow has chosen again.
    if (from == on_screen.end())
        return;
    glm::vec2 way{0.0f};
    switch (direction) {
        case MenuMove::Up:
            way = {0.0f, -1.0f};
            break;
        case MenuMove::Down:
            way = {0.0f, 1.0f};
            break;
        case MenuMove::Left:
            way = {-1.0f, 0.0f};
            break;
        case MenuMove::Right:
            way = {1.0f, 0.0f};
            break;
        case MenuMove::Activate:
        case MenuMove::Back:
            return;
    }
    const glm::vec2 origin = from->rect.center();
    const Target* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (const Target& t : on_screen) {
        if (t.path == focused_)
            continue;
        const glm::vec2 d = t.rect.center() - origin;
        const float ahead = glm::dot(d, way);
        // Leaves out what lies behind or level: for Right, a button straight above has 0 ahead.
        if (ahead <= 1.0f)
            continue;
        // Straight ahead beats a little nearer off to the side.
        const float aside = std::abs(glm::dot(d, glm::vec2(way.y, -way.x)));
        // Going Down, a button 100 below scores 100, while one 60 below and 30 to the side scores
        // 60 + 30 * 2.5 = 135 and loses.
        const float score = ahead + aside * 2.5f;
        if (score < best_score) {
            best_score = score;
            best = &t;
        }
    }
    if (best != nullptr)
        focused_ = best->path;
}

}  // namespace kw::window

/*
 * Turns taps, clicks and holds into presses and releases on the input snapshot, remembering what
 * is down. Holds and taps sit in separate lists: a hold lasts until it is called off or
 * release_all() runs, while a tap ends at the next begin_frame(), which must therefore come before
 * the frame's new presses.
 */
#include "autopilot/controls.hpp"

#include <algorithm>

namespace kw::autopilot {
namespace {

template <typename T>
bool contains(const std::vector<T>& items, T item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

template <typename T>
void erase(std::vector<T>& items, T item) {
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

}  // namespace

void Controls::begin_frame(engine::Input& input) {
    for (engine::Key key : tapped_keys_) {
        // A key tapped and then held in the same frame stays down, as the hold now owns it.
        if (!contains(keys_, key))
            input.release(key);
    }
    for (engine::MouseButton button : clicked_buttons_) {
        if (!contains(buttons_, button))
            input.release_mouse(button);
    }
    tapped_keys_.clear();
    clicked_buttons_.clear();
}

void Controls::tap(engine::Input& input, engine::Key key) {
    if (contains(keys_, key) || contains(tapped_keys_, key))
        return;
    input.press(key);
    tapped_keys_.push_back(key);
}

void Controls::hold(engine::Input& input, engine::Key key, bool down) {
    // Callers can pass the wanted state every frame; only a change reaches the input.
    if (down == contains(keys_, key))
        return;
    if (down) {
        keys_.push_back(key);
        input.press(key);
    } else {
        erase(keys_, key);
        input.release(key);
    }
}

void Controls::hold(engine::Input& input, engine::MouseButton button, bool down) {
    if (down == contains(buttons_, button))
        return;
    if (down) {
        buttons_.push_back(button);
        input.press_mouse(button);
    } else {
        erase(buttons_, button);
        input.release_mouse(button);
    }
}

void Controls::click(engine::Input& input, engine::MouseButton button) {
    if (contains(buttons_, button) || contains(clicked_buttons_, button))
        return;
    input.press_mouse(button);
    clicked_buttons_.push_back(button);
}

void Controls::release_all(engine::Input& input) {
    for (engine::Key key : keys_)
        input.release(key);
    for (engine::MouseButton button : buttons_)
        input.release_mouse(button);
    // The tap lists are left alone, so the next begin_frame() still lets those go.
    keys_.clear();
    buttons_.clear();
}

}  // namespace kw::autopilot

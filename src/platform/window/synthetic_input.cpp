/*
 * Turns a key or button name into an SDL press event and puts it on SDL's queue. Mouse names are
 * tried first, then key names; holdable uses the same two lookups, so both functions agree on the
 * names. No release is queued here.
 */
#include "platform/window/synthetic_input.hpp"

#include <SDL2/SDL.h>
#include <optional>

#include "platform/engine/core/input.hpp"
#include "platform/window/key_map.hpp"

namespace kw::window {
namespace {

std::optional<Uint8> mouse_button(std::string_view name) {
    if (name == "MouseLeft")
        return SDL_BUTTON_LEFT;
    if (name == "MouseRight")
        return SDL_BUTTON_RIGHT;
    if (name == "MouseMiddle")
        return SDL_BUTTON_MIDDLE;
    return std::nullopt;
}

std::optional<SDL_Scancode> scancode(std::string_view name) {
    const auto key = engine::Input::key_from_name(name);
    if (!key)
        return std::nullopt;
    // key_of maps from scancode to key, so the reverse is a search; the lowest matching code wins.
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (key_of(static_cast<SDL_Scancode>(code)) == key)
            return static_cast<SDL_Scancode>(code);
    }
    return std::nullopt;
}

}  // namespace

bool holdable(std::string_view name) {
    return mouse_button(name) || scancode(name);
}

bool push_hold(std::string_view name) {
    SDL_Event event{};
    if (const auto button = mouse_button(name)) {
        int x = 0;
        int y = 0;
        // Uses the current pointer position, so the press does not land at (0, 0).
        SDL_GetMouseState(&x, &y);
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = *button;
        event.button.state = SDL_PRESSED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        // SDL returns 1 only for a queued event, so a filtered one also gives false.
        return SDL_PushEvent(&event) == 1;
    }
    if (const auto code = scancode(name)) {
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = *code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(*code);
        return SDL_PushEvent(&event) == 1;
    }
    return false;
}

}  // namespace kw::window

#pragma once

#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_stdinc.h>
#include <optional>

#include "platform/engine/core/input.hpp"

namespace kw::window {

// The engine key at a physical key position (US layout names), or none for keys the game
// does not know.
std::optional<engine::Key> key_of(SDL_Scancode scancode);

// The engine's mouse button for SDL's button number, or none for buttons beyond the five.
std::optional<engine::MouseButton> mouse_button_of(Uint8 button);

}  // namespace kw::window

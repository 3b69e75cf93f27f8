#pragma once

#include <SDL2/SDL_scancode.h>
#include <optional>

#include "platform/engine/core/input.hpp"

namespace kw::window {

// The engine key at a physical key position (US layout names), or none for keys the game
// does not know.
std::optional<engine::Key> key_of(SDL_Scancode scancode);

}  // namespace kw::window

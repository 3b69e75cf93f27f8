/*
 * Turns its object around the target by a fixed angle on each update; without a target it stays
 * put.
 */
#include "player/rot_obj.hpp"

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/math.hpp"

namespace kw::player {

void rotObj::update() {
    if (engine::GameObject* centre = target.get())
        transform().rotate_around(centre->transform().position(), engine::kUp, rotationangle);
}

}  // namespace kw::player

/*
 * Turns the object around the target's current position once per update, so the orbit follows a
 * moving target. With no target to resolve, the object stays where it is.
 */
#include "player/rot_obj.hpp"

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::player {

void rotObj::update() {
    if (engine::GameObject* centre = target.get())
        transform().rotate_around(centre->transform().position(), engine::kUp, rotationangle);
}

void rotObj::register_type(engine::TypeRegistry& types) {
    types.add<rotObj>("rotObj")
        .field("target", &rotObj::target)
        .field("rotationangle", &rotObj::rotationangle);
}

}  // namespace kw::player

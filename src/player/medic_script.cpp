/*
 * Makes the empty medicScript component known to a type registry by name.
 */
#include "player/medic_script.hpp"

#include "platform/engine/core/reflection.hpp"

namespace kw::player {

void medicScript::register_type(engine::TypeRegistry& types) {
    types.add<medicScript>("medicScript");
}

}  // namespace kw::player

/*
 * Gives start-up one call that registers the player side first and the combat side second.
 */
#include "platform/framework/framework_types.hpp"

#include "platform/framework/combat_types.hpp"
#include "platform/framework/player_types.hpp"

namespace kw::framework {

void register_framework_types() {
    register_player_side_types();
    register_combat_side_types();
}

}  // namespace kw::framework

/*
 * Holds the single hook table, which is built on first use.
 */
#include "platform/framework/game_links.hpp"

namespace kw::framework {

PlayerHooks& player_hooks() {
    static PlayerHooks hooks;
    return hooks;
}

}  // namespace kw::framework

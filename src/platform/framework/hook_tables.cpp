/*
 * Each hook table is a function-local static, built on the first call and shared by later callers.
 */
#include "platform/framework/hook_tables.hpp"

namespace kw::framework {

PlayerHooks& player_hooks() {
    static PlayerHooks hooks;
    return hooks;
}

WeaponHooks& weapon_hooks() {
    static WeaponHooks hooks;
    return hooks;
}

DamageHooks& damage_hooks() {
    static DamageHooks hooks;
    return hooks;
}

}  // namespace kw::framework

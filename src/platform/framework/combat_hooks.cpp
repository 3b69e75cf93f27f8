/*
 * Holds both hook tables as function-local statics, constructed on first use.
 */
#include "platform/framework/combat_hooks.hpp"

namespace kw::framework {

WeaponHooks& weapon_hooks() {
    static WeaponHooks hooks;
    return hooks;
}

DamageHooks& damage_hooks() {
    static DamageHooks hooks;
    return hooks;
}

}  // namespace kw::framework

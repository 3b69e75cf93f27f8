/*
 * Turns the stored "damage" into a playable difficulty and a damage factor; it reads the store and
 * writes nothing back.
 */
#include "mission/difficulty.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/store/progress_store.hpp"
#include "state/keys.hpp"

namespace kw::mission {

namespace keys = state::keys;

Difficulty stored_difficulty(const engine::ProgressStore& store) {
    if (!store.has(keys::kDamage))
        return {keys::kDamageMedium, false};
    // A text reads as the fallback.
    const double stored = store.get_float(keys::kDamage, std::numeric_limits<double>::quiet_NaN());
    // Tested before the clamp, because NaN compares false with both ends and would pass through it
    // unchanged.
    if (std::isnan(stored))
        return {keys::kDamageMedium, true};
    const double held = std::clamp(stored, keys::kDamageEasy, keys::kDamageHard);
    return {held, held != stored};
}

float soldier_damage_scale(double damage) {
    if (damage == keys::kDamageMedium)
        return 1.0f;
    return static_cast<float>(damage / keys::kDamageMedium);
}

}  // namespace kw::mission

#pragma once

#include <gtest/gtest.h>

#include "platform/engine/core/engine.hpp"
#include "platform/framework/character_damage.hpp"

namespace kw::app::testing {

// A soldier of the running mission, killed as a shot would: through its damage component.
inline void kill_one_soldier(engine::Engine& game) {
    for (const char* tag : {"Guard", "Killed"}) {
        for (engine::GameObject* o : game.find_all_with_tag(tag)) {
            auto* damage = o->get_component<framework::CharacterDamage>();
            if (damage != nullptr && o->active_in_hierarchy() && damage->hit_points > 0.0f) {
                damage->apply_damage(1000.0f, {0, 0, 1}, {}, nullptr, true);
                return;
            }
        }
    }
    FAIL() << "no living soldier in the mission";
}

}  // namespace kw::app::testing

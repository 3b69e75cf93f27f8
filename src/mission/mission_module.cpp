/*
 * Hands the engine two functions, one that registers the scene types and one that installs the
 * combat hooks. Calling mission_module() does neither by itself; the work happens when the
 * returned functions are called.
 */
#include "mission/mission_module.hpp"

#include "mission/combat_feedback.hpp"
#include "mission/combat_fields.hpp"
#include "mission/combat_hooks.hpp"
#include "mission/control_hints.hpp"
#include "mission/game_manager.hpp"
#include "mission/kill_count.hpp"
#include "mission/mission_stats_view.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::mission {
namespace {

// Each class describes its own fields; this list only decides which of them enter the global
// table.
void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    GameManager::register_type(types);
    WaveSystem::register_type(types);
    KillCount::register_type(types);
    ControlHint::register_type(types);
    ControlHints::register_type(types);
    MissionStatsView::register_type(types);
    CombatFeedback::register_type(types);
    SoldierCombat::register_type(types);
    PlayerCombat::register_type(types);
}

}  // namespace

engine::Module mission_module() {
    return {.register_types = register_types, .install_hooks = install_combat_hooks};
}

}  // namespace kw::mission

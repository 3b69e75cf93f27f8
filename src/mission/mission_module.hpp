#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::mission {

// The mission: the scene types GameManager, WaveSystem, KillCount and the combat fields
// (SoldierCombat, PlayerCombat), and the combat hooks it installs into the framework's hook
// tables (see combat_hooks.hpp).
engine::Module mission_module();

}  // namespace kw::mission

#pragma once

namespace kw::mission {

// Registers the mission's scene types (GameManager, WaveSystem, the combat fields)
// with the scene files' type table, fields and handlers by the names scene files use. Safe to
// call again.
void register_mission_types();

}  // namespace kw::mission

#pragma once

#include <string>

namespace kw::mission_tool {

// The wave arena's scenery as the prefab "WaveArena": a walled yard beyond the cities' ground
// with cover, "StartPoints" (two) and "SpawnPoints" (four, in the corners). The wave system
// shows it when the wave mode starts and copies its own soldier templates onto the spawns.
std::string write_arena();

}  // namespace kw::mission_tool

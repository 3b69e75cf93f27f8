#pragma once

#include <string>

namespace kw::mission_tool {

// The wave arena as the prefab "WaveArena": a walled yard south of the cities with cover,
// "StartPoints" (two), "SpawnPoints" (four, in the corners) and "Hunters", the four inactive
// soldiers the wave mode copies.
std::string write_arena();

}  // namespace kw::mission_tool

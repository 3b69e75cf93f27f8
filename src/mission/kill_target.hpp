#pragma once

namespace kw::mission {

// Kills required to complete `level`: 4, 5, 5, 7, 7 for each block of five missions; every
// other number (the wave mode, the level after the last mission, 0 and below, above the wave
// mode) gives 7.
int KillTarget(int level);

}  // namespace kw::mission

#pragma once

namespace kw::mission {

// Kills required to complete `level`: 4, 5, 5, 7, 7 for each block of five missions 1..20;
// every other number (the wave mode 22, 21, 0 and below, above 22) gives 7.
int KillTarget(int level);

}  // namespace kw::mission

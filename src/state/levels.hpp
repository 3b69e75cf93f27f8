#pragma once

// The level numbers: what `levelnum`, the menu's level buttons, "levels" in the progress store
// and the program's --level count in.
namespace kw::state::levels {

// The missions: the first kMissionsPerCity in the first city, the rest in the second.
inline constexpr int kFirstMission = 1;
inline constexpr int kLastMission = 20;
inline constexpr int kMissionsPerCity = 10;
// The level after the last mission is none: no objective group, yet a briefing and the second
// city, as a level without its group gets.
inline constexpr int kAfterLastMission = kLastMission + 1;
// The endless wave mode.
inline constexpr int kWaveLevel = 22;
// The menu makes level buttons selectable, and loads the mission scene, only up to this level.
inline constexpr int kHighestLevel = 30;

}  // namespace kw::state::levels

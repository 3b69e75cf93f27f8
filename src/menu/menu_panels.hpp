/*
 * Gives the menu controller names for the indices it passes to its panel switching, so its
 * handlers need no bare numbers.
 */
#pragma once

#include <cstddef>

// Positions in UIManager.Panels: the scene fills the list in this order.
namespace kw::menu {

inline constexpr std::size_t kMainMenu = 0;
inline constexpr std::size_t kArmoury = 1;
inline constexpr std::size_t kMissionChoice = 2;
inline constexpr std::size_t kFirstLevelPage = 3;
inline constexpr std::size_t kSecondLevelPage = 4;
inline constexpr std::size_t kLevelPanel5 = 5;
inline constexpr std::size_t kLevelPanel6 = 6;
// Index 7 has no name, so the numbering jumps from 6 to 8; closing the gap would shift the later
// panels.
inline constexpr std::size_t kQuitConfirmation = 8;
inline constexpr std::size_t kLoading = 9;
inline constexpr std::size_t kSettings = 10;
inline constexpr std::size_t kMedicShop = 11;
inline constexpr std::size_t kOverlay = 12;
inline constexpr std::size_t kSecondOverlay = 13;
inline constexpr std::size_t kDailyReward = 14;

}  // namespace kw::menu

#pragma once

#include "platform/engine/core/module_entry.hpp"

namespace kw::menu {

// The menu: the scene types UIManager, ChoiceMarks, LockSign, Notice, the reward listeners
// (IntegrationDailyRewards, IntegrationTimedRewards) and the reward views (DailyRewardsView,
// TimedRewardsView).
engine::Module menu_module();

}  // namespace kw::menu

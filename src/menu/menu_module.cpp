/*
 * Gives the engine a module record whose callback adds the menu's components to the global type
 * registry. Building the record registers nothing; that happens when register_types is called.
 */
#include "menu/menu_module.hpp"

#include "menu/camera_flight.hpp"
#include "menu/choice_marks.hpp"
#include "menu/loading_view.hpp"
#include "menu/lock_sign.hpp"
#include "menu/notice.hpp"
#include "menu/reward_listeners.hpp"
#include "menu/reward_views.hpp"
#include "menu/ui_manager.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::menu {
namespace {

// Each component binds its own scene names in its static register_type, so a new component needs
// that function and a line here.
void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    UIManager::register_type(types);
    CameraFlight::register_type(types);
    ChoiceMarks::register_type(types);
    LoadingView::register_type(types);
    LockSign::register_type(types);
    Notice::register_type(types);
    IntegrationDailyRewards::register_type(types);
    IntegrationTimedRewards::register_type(types);
    DailyRewardsView::register_type(types);
    TimedRewardsView::register_type(types);
}

}  // namespace

engine::Module menu_module() {
    return {.register_types = register_types};
}

}  // namespace kw::menu

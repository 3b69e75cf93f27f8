#include "app/game_setup.hpp"

#include <ctime>
#include <vector>

#include "app/demo_components.hpp"
#include "menu/menu_types.hpp"
#include "mission/combat_hooks.hpp"
#include "mission/mission_types.hpp"
#include "platform/engine/animation/animation_module.hpp"
#include "platform/engine/audio/audio_module.hpp"
#include "platform/engine/navigation/navigation_module.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/store/store_module.hpp"
#include "platform/engine/ui/ui_module.hpp"
#include "platform/framework/framework_types.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/sdk/games_service.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/push_service.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "platform/sdk/second_ads.hpp"
#include "platform/sdk/share_service.hpp"
#include "player/player_types.hpp"
#include "services/services_types.hpp"
#include "soldiers/soldier_types.hpp"

namespace kw::app {
namespace {

// Noon of `day` in local time, so that the local date is that day whatever the time zone.
std::chrono::system_clock::time_point local_noon(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    std::tm local{};
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = 12;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The engine's subsystems. Their systems run in this order in the frame: physics before
// navigation, since the mesh is built from the colliders physics has placed.
std::vector<engine::Module> engine_modules() {
    return {engine::physics_module(), engine::navigation_module(), engine::animation_module(),
            engine::audio_module(),   engine::ui_module(),         engine::render_module()};
}

}  // namespace

std::filesystem::path asset_dir() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed =
            (program.parent_path() / KESTREL_INSTALLED_ASSETS).lexically_normal();
        if (std::filesystem::exists(installed / "scenes" / "build_list.json", ec))
            return installed;
    }
    return KESTREL_ASSET_DIR;
}

void register_all_types() {
    for (const engine::Module& module : engine_modules())
        module.register_types();
    framework::register_framework_types();
    services::register_services_types();
    player::register_player_types();
    soldiers::register_soldier_types();
    mission::register_mission_types();
    menu::register_menu_types();
    register_demo_types();
}

void add_engine_systems(engine::Engine& e) {
    for (const engine::Module& module : engine_modules())
        module.add_systems(e);
    e.add_system(std::make_unique<framework::PlayerRig>(e));
}

std::unique_ptr<engine::Engine> make_engine(std::uint64_t seed, const std::filesystem::path& save,
                                            sdk::GamesServiceBehaviour games_service,
                                            sdk::AdScripts ads,
                                            std::optional<std::chrono::sys_days> rewards_date) {
    register_all_types();
    mission::install_combat_hooks();
    auto e = std::make_unique<engine::Engine>(engine::EngineConfig{asset_dir(), seed});
    engine::store_module(save, engine::StoreSystem::Owner::game).add_systems(*e);
    e->files().set_data_dir(save.parent_path());
    add_engine_systems(*e);
    e->add_system(std::make_unique<sdk::GamesService>(save.parent_path() / "games_service.json",
                                                      sdk::GamesService::Options{games_service}));
    sdk::PrimaryAds::Options primary;
    primary.behaviour = ads.primary;
    e->add_system(std::make_unique<sdk::PrimaryAds>(*e, primary));
    sdk::SecondAds::Options second;
    second.behaviour = ads.second;
    e->add_system(std::make_unique<sdk::SecondAds>(*e, second));
    e->add_system(std::make_unique<sdk::PushService>(*e, save.parent_path() / "notifications.log"));
    sdk::RewardsClock clock;
    if (rewards_date) {
        clock = [start = local_noon(*rewards_date), raw = e.get()] {
            return start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                               std::chrono::duration<double>(raw->time().unscaled_time));
        };
    }
    e->add_system(std::make_unique<sdk::RewardsPackage>(
        engine::progress_store(*e), save.parent_path() / "rewards.json",
        sdk::RewardsPackage::default_config(), std::move(clock)));
    e->add_system(std::make_unique<sdk::ShareService>());
    return e;
}

}  // namespace kw::app

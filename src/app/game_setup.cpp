#include "app/game_setup.hpp"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <utility>
#include <vector>

#include "app/demo_module.hpp"
#include "menu/menu_module.hpp"
#include "mission/mission_module.hpp"
#include "platform/engine/animation/animation_module.hpp"
#include "platform/engine/audio/audio_module.hpp"
#include "platform/engine/navigation/navigation_module.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/render_module.hpp"
#include "platform/engine/store/store_module.hpp"
#include "platform/engine/ui/ui_module.hpp"
#include "platform/framework/framework_module.hpp"
#include "platform/sdk/sdk_module.hpp"
#include "player/player_module.hpp"
#include "services/services_module.hpp"
#include "soldiers/soldiers_module.hpp"

namespace kw::app {
namespace {

// Noon of `day` in local time, so that the local date is that day whatever the time zone.
std::chrono::system_clock::time_point local_noon(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so March is 2.
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving applies on that day; a fixed 0
    // could put the result an hour off.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The libraries whose types the scene files name and whose systems every scene relies on,
// lowest layer first. Their types are registered, their hooks installed and their systems added
// in this order, and the systems run in it in the frame: physics before navigation, since the
// mesh is built from the colliders physics has placed.
std::vector<engine::Module> scene_modules() {
    return {
        engine::physics_module(),
        engine::navigation_module(),
        engine::animation_module(),
        engine::audio_module(),
        engine::ui_module(),
        engine::render_module(),
        framework::framework_module(),
        services::services_module(),
        player::player_module(),
        soldiers::soldiers_module(),
        mission::mission_module(),
        menu::menu_module(),
        demo_module(),
    };
}

void register_types(const std::vector<engine::Module>& modules) {
    for (const engine::Module& module : modules) {
        if (module.register_types)
            module.register_types();
    }
}

void install_hooks(const std::vector<engine::Module>& modules) {
    for (const engine::Module& module : modules) {
        if (module.install_hooks)
            module.install_hooks();
    }
}

void add_systems(const std::vector<engine::Module>& modules, engine::Engine& engine) {
    for (const engine::Module& module : modules) {
        if (module.add_systems)
            module.add_systems(engine);
    }
}

}  // namespace

// Starts from the running program's own path, so an installed copy finds its assets from any
// working directory. The installed folder is taken only if it holds the build list; a failed
// lookup or a missing file leads to the source tree's path. Errors go to ec instead of being
// thrown.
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
    register_types(scene_modules());
}

void add_engine_systems(engine::Engine& e) {
    add_systems(scene_modules(), e);
}

std::unique_ptr<engine::Engine> make_engine(std::uint64_t seed, const std::filesystem::path& save,
                                            sdk::GamesServiceBehaviour games_service,
                                            sdk::AdScripts ads,
                                            std::optional<std::chrono::sys_days> rewards_date,
                                            std::optional<unsigned> threads) {
    sdk::ServiceSetup services{save.parent_path(), games_service, ads, std::nullopt};
    if (rewards_date)
        services.rewards_start = local_noon(*rewards_date);
    // The store's system runs first in the frame and the service stand-ins' last.
    std::vector<engine::Module> modules{
        engine::store_module(save, engine::StoreSystem::Owner::game)};
    std::ranges::move(scene_modules(), std::back_inserter(modules));
    modules.push_back(sdk::sdk_module(std::move(services)));

    register_types(modules);
    install_hooks(modules);
    auto e = std::make_unique<engine::Engine>(engine::EngineConfig{asset_dir(), seed});
    e->files().set_data_dir(save.parent_path());
    add_systems(modules, *e);
    if (threads)
        e->system<engine::PhysicsSystem>()->world().set_query_threads(*threads);
    return e;
}

}  // namespace kw::app

#include "app/game_setup.hpp"

#include "app/demo_components.hpp"
#include "mission/combat_hooks.hpp"
#include "mission/mission_types.hpp"
#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/animation/animation_types.hpp"
#include "platform/engine/audio/audio_system.hpp"
#include "platform/engine/audio/audio_types.hpp"
#include "platform/engine/navigation/navigation_registration.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/physics_registration.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/render/render_types.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/ui_system.hpp"
#include "platform/engine/ui/ui_types.hpp"
#include "platform/framework/framework_types.hpp"
#include "platform/sdk/games_service.hpp"
#include "platform/sdk/primary_ads.hpp"
#include "platform/sdk/push_service.hpp"
#include "platform/sdk/second_ads.hpp"
#include "player/player_types.hpp"
#include "services/services_types.hpp"

namespace kw::app {

void register_all_types() {
    engine::register_physics_types();
    engine::register_navigation_types();
    engine::register_animation_types();
    engine::register_audio_types();
    engine::register_ui_types();
    engine::register_render_types();
    framework::register_framework_types();
    services::register_services_types();
    player::register_player_types();
    mission::register_mission_types();
    register_demo_types();
}

void add_engine_systems(engine::Engine& e) {
    // Physics before navigation: the mesh is built from the colliders physics has placed.
    e.add_system(std::make_unique<engine::PhysicsSystem>());
    e.add_system(std::make_unique<engine::NavigationSystem>(e));
    e.add_system(std::make_unique<engine::AnimationSystem>());
    e.add_system(std::make_unique<engine::AudioSystem>(e));
    e.add_system(std::make_unique<engine::UiSystem>(e));
    e.add_system(std::make_unique<engine::RenderSystem>(e));
}

std::unique_ptr<engine::Engine> make_engine(std::uint64_t seed, const std::filesystem::path& save,
                                            sdk::GamesServiceBehaviour games_service,
                                            sdk::AdScripts ads) {
    register_all_types();
    mission::install_combat_hooks();
    auto e = std::make_unique<engine::Engine>(engine::EngineConfig{KESTREL_ASSET_DIR, seed});
    e->add_system(std::make_unique<engine::StoreSystem>(save, engine::StoreSystem::Owner::game));
    e->set_data_dir(save.parent_path());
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
    return e;
}

}  // namespace kw::app

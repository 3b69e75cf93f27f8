#include "app/game_setup.hpp"

#include "app/demo_components.hpp"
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
#include "platform/engine/ui/ui_system.hpp"
#include "platform/engine/ui/ui_types.hpp"

namespace kw::app {

void register_all_types() {
    engine::register_physics_types();
    engine::register_navigation_types();
    engine::register_animation_types();
    engine::register_audio_types();
    engine::register_ui_types();
    engine::register_render_types();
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

std::unique_ptr<engine::Engine> make_engine(std::uint64_t seed) {
    register_all_types();
    auto e = std::make_unique<engine::Engine>(engine::EngineConfig{KESTREL_ASSET_DIR, seed});
    add_engine_systems(*e);
    return e;
}

}  // namespace kw::app

/*
 * Builds the module descriptor that plugs the framework into an engine. It holds two file-local
 * functions: one enters the framework's scene types in the global type registry, the other gives
 * an engine its PlayerRig system. Asking for the descriptor registers nothing by itself; the work
 * happens when the two functions are called.
 */
#include "platform/framework/framework_module.hpp"

#include <memory>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/framework/bob.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_spawner.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "platform/framework/timed_removal.hpp"
#include "platform/framework/water_zone.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "platform/framework/weapon_pickup.hpp"

namespace kw::framework {
namespace {

// The registry is process-wide, so the types are not tied to one engine. A new component of the
// framework needs its own line here to be registered through this module.
void register_types() {
    engine::TypeRegistry& types = engine::TypeRegistry::global();
    InputControl::register_type(types);
    FPSWalker::register_type(types);
    MouseLook::register_type(types);
    HorizontalBob::register_type(types);
    VerticalBob::register_type(types);
    Ironsights::register_type(types);
    FPSPlayer::register_type(types);
    WaterZone::register_type(types);
    WeaponBehavior::register_type(types);
    CharacterDamage::register_type(types);
    TimedRemoval::register_type(types);
    WeaponPickup::register_type(types);
    SoldierRegistry::register_type(types);
    SoldierWeapon::register_type(types);
    SoldierSpawner::register_type(types);
    WaypointGroup::register_type(types);
}

void add_systems(engine::Engine& engine) {
    // Each call builds a separate rig bound to the engine passed in, and the unique_ptr hands its
    // ownership over.
    engine.add_system(std::make_unique<PlayerRig>(engine));
}

}  // namespace

engine::Module framework_module() {
    return {.register_types = register_types, .add_systems = add_systems};
}

}  // namespace kw::framework

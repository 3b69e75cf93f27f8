/*
 * Switches the player between walking and swimming as the body crosses the trigger. Both trigger
 * callbacks go through set_inside(), so entering and leaving touch the same two settings.
 */
#include "platform/framework/water_zone.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"

namespace kw::framework {

void WaterZone::on_trigger_enter(engine::Collider& other) {
    set_inside(other, true);
}

void WaterZone::on_trigger_exit(engine::Collider& other) {
    set_inside(other, false);
}

void WaterZone::set_inside(engine::Collider& other, bool inside) {
    // Looks on the collider's own object only, not its parents, so colliders on child objects do
    // not count as the body.
    auto* walker = other.game_object().get_component<FPSWalker>();
    if (walker == nullptr)
        return;
    walker->swimming = inside;
    // Swimming is set even when there is no inventory to tint.
    if (WeaponInventory* inventory = player_rig(engine()).inventory())
        inventory->set_water_muzzle_flash_color(inside ? muzzle_flash_color : glm::vec4(0.0f));
}

void WaterZone::register_type(engine::TypeRegistry& types) {
    types.add<WaterZone>("WaterZone").field("muzzle_flash_color", &WaterZone::muzzle_flash_color);
}

}  // namespace kw::framework

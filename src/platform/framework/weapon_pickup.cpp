/*
 * Turns a trigger contact into a weapon or ammo grant. The trigger handler filters out everything
 * but the player's body, then give_weapon does the inventory work, and its result decides whether
 * the pick-up may be destroyed.
 */
#include "platform/framework/weapon_pickup.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/weapon_behavior.hpp"

namespace kw::framework {

void WeaponPickup::on_trigger_enter(engine::Collider& other) {
    // Stops a further contact from granting the ammo again once destruction has begun.
    if (game_object().is_destroying())
        return;
    engine::GameObject* player = player_rig(engine()).body();
    if (player == nullptr || !is_within(other.game_object(), *player))
        return;
    if (give_weapon() && remove_on_pickup)
        engine().destroy(game_object());
}

bool WeaponPickup::give_weapon() {
    WeaponInventory* inventory = player_rig(engine()).inventory();
    if (inventory == nullptr)
        return false;
    const auto& order = inventory->weapon_order();
    // Rejecting negatives first matters because -1 cast to std::size_t would become a huge index;
    // with three slots, 0 to 2 pass.
    if (weapon_number < 0 || weapon_number >= static_cast<int>(order.size()))
        return false;
    engine::GameObject* slot = order[static_cast<std::size_t>(weapon_number)].get();
    auto* weapon = slot != nullptr ? slot->get_component<WeaponBehavior>() : nullptr;
    if (weapon == nullptr)
        return false;
    if (weapon->have_weapon) {
        weapon->add_ammo(ammo);
        return true;
    }
    WeaponBehavior* in_hand = inventory->current_weapon();
    // A full inventory never refuses the weapon: if nothing can be dropped, it is still added.
    if (inventory->total_weapons() >= inventory->max_weapons() && in_hand != nullptr &&
        in_hand->droppable && in_hand->adds_to_total_weaps)
        inventory->drop_weapon(in_hand->weapon_number);
    weapon->have_weapon = true;
    weapon->add_ammo(ammo);
    inventory->update_total_weapons();
    // The routine runs on the inventory's component, since this object may be destroyed right
    // after returning.
    inventory->component().start_routine(inventory->select_weapon(weapon_number));
    return true;
}

void WeaponPickup::register_type(engine::TypeRegistry& types) {
    types.add<WeaponPickup>("WeaponPickup")
        .field("weapon_number", &WeaponPickup::weapon_number)
        .field("ammo", &WeaponPickup::ammo)
        .field("remove_on_pickup", &WeaponPickup::remove_on_pickup);
}

}  // namespace kw::framework

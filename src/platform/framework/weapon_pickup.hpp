#pragma once

#include "platform/engine/core/component.hpp"

namespace kw::framework {

// A weapon lying in the scene (scene type "WeaponPickup", on an object with a trigger
// collider). When the player's body enters the trigger:
//   - the weapon of slot weapon_number is already owned: its reserve takes `ammo` rounds;
//   - otherwise, when the inventory is full (total_weapons >= max_weapons) and the weapon in
//     hand is droppable and counts toward the total, the one in hand is dropped first; then
//     the slot's weapon is owned (have_weapon, with `ammo` added), the total is recounted and
//     the inventory switches to it.
// The pick-up object is then destroyed when remove_on_pickup. Slots outside the inventory do
// nothing.
class WeaponPickup : public engine::Component {
public:
    int weapon_number = 1;  // slot index in the inventory's weapon order
    int ammo = 30;          // reserve rounds given
    bool remove_on_pickup = true;

    // Hands the weapon to the player now; false when the slot or inventory is missing.
    bool give_weapon();

    // Registers the scene type "WeaponPickup": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_trigger_enter(engine::Collider& other) override;
};

}  // namespace kw::framework

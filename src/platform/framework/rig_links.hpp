#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/routine.hpp"

namespace kw::engine {
class Component;
class GameObject;
}  // namespace kw::engine

// The rig's links: the interfaces through which the framework reaches the player's game
// components. The player's rig implements them; the framework finds them through PlayerRig.

namespace kw::framework {

class WeaponBehavior;

// The camera kick on the rig camera takes the bob offsets through this; the rig view finds it
// among the rig camera's components.
class BobReceiver {
public:
    virtual ~BobReceiver() = default;
    // Sideways bob offset of the camera, metres.
    virtual void set_damp_origin_x(float x) = 0;
    // Vertical bob offset of the camera, metres.
    virtual void set_damp_origin_y(float y) = 0;
    // This frame's change of the bob rotation (pitch, yaw, roll), degrees; the receiver adds
    // the changes up.
    virtual void set_bob_angles(glm::vec3 angles) = 0;
};

// The player's weapon inventory on the weapon root (the game's weapon list).
class WeaponInventory {
public:
    virtual ~WeaponInventory() = default;
    // Switches to the weapon at `index` of weapon_order(); the routine ends when the switch is
    // done.
    virtual engine::Routine select_weapon(int index) = 0;
    // Recounts the weapons the player has that count toward the total.
    virtual void update_total_weapons() = 0;
    // Drops the weapon at `index` of weapon_order().
    virtual void drop_weapon(int index) = 0;
    // True while a weapon switch is under way.
    virtual bool switching() const = 0;
    // The weapon in the player's hands, or nullptr.
    virtual WeaponBehavior* current_weapon() const = 0;
    virtual int total_weapons() const = 0;
    virtual int max_weapons() const = 0;
    // The weapon objects in slot order.
    virtual const std::vector<engine::Ref<engine::GameObject>>& weapon_order() const = 0;
    // Muzzle-flash colour used while the player is in water (r, g, b, a in 0..1).
    virtual void set_water_muzzle_flash_color(glm::vec4 color) = 0;
    // Game time of the last change of the weapon's sprint state.
    virtual void set_sprint_switch_time(float time) = 0;
    // The ammunition display object, or a null Ref.
    virtual engine::Ref<engine::GameObject> ammo_gui_instance() const = 0;
    // The component that implements this inventory.
    virtual engine::Component& component() = 0;
};

// Implemented by the camera kick on the rig camera: how framework pieces get from the rig
// camera to the player's body and weapon root. Pointers are valid for the current frame only.
class PlayerRigLink {
public:
    virtual ~PlayerRigLink() = default;
    // The object carrying FPSPlayer and FPSWalker, or nullptr.
    virtual engine::GameObject* player_object() const = 0;
    // The object carrying the WeaponInventory, or nullptr.
    virtual engine::GameObject* weapon_root() const = 0;
};

}  // namespace kw::framework

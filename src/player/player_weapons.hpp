#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/prefab.hpp"
#include "platform/engine/core/routine.hpp"
#include "platform/framework/rig_links.hpp"

namespace kw::engine {
class Animation;
class AudioSourceComponent;
class GameObject;
}  // namespace kw::engine

namespace kw::framework {
class FPSPlayer;
class FPSWalker;
class InputControl;
class Ironsights;
class WeaponBehavior;
}  // namespace kw::framework

namespace kw::player {

class CameraKick;

// The player's weapon inventory (scene type "PlayerWeapons"), on the weapon root. weaponOrder
// holds the weapon slots; slot 0 is empty hands. Owning a slot is its WeaponBehavior's
// have_weapon. One slot is active, the others are parked inactive at the rig's position.
//
// Every frame it reads the InputControl of playerObj (drop, death drop, previous, next,
// numbered and holster selection) unless the 2 s settling window after the scene load, a
// running switch (0.87 s), a sprint change (0.44 s), shooting, holding an object or
// sprinting in the air keeps input out. A switch lowers the outgoing weapon, waits 0.2 s
// (none inside the settling window) and raises the new one. While the time scale is 0 the
// rig's second audio source is paused. After all updates the rig sits at the camera position.
class PlayerWeapons : public engine::Component, public framework::WeaponInventory {
public:
    engine::Ref<framework::WeaponBehavior> CurrentWeaponBehaviorComponent;
    int firstWeapon = 0;   // slot selected at start when owned
    int backupWeapon = 1;  // never droppable, not counted, skipped by the switch after a drop
    int maxWeapons = 10;   // carry limit (read by the pick-ups)
    int totalWeapons = 0;  // owned slots >= 1 that count toward the total
    int currentWeapon = 0;
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    engine::Ref<engine::GameObject> playerObj;
    engine::Prefab ammoGuiObj;  // template of the ammunition display
    engine::Ref<engine::GameObject> ammoGuiObjInstance;
    glm::vec4 waterMuzzleFlashColor{0.0f};
    float switchTime = 0.0f;        // game time of the last switch start
    float sprintSwitchTime = 0.0f;  // game time of the last sprint change
    bool isSwitching = false;       // scene field "switching": within 0.87 s of switchTime
    bool sprintSwitching = false;   // within 0.44 s of sprintSwitchTime
    std::string changesnd;          // clip played at each switch

    // The switch to slot `index` (0..last); start it with start_routine. Refuses an unowned
    // slot other than 0 and any switch while the weapon is hidden.
    engine::Routine select_weapon(int index) override;
    // Recounts totalWeapons.
    void update_total_weapons() override;
    // Switches to the highest owned slot other than the current one; for a button.
    void Change();
    // Throws the weapon of slot `weapon` (0..last) away and switches as the drop requires.
    void drop_weapon(int weapon) override;

    bool switching() const override { return isSwitching; }
    framework::WeaponBehavior* current_weapon() const override;
    int total_weapons() const override { return totalWeapons; }
    int max_weapons() const override { return maxWeapons; }
    const std::vector<engine::Ref<engine::GameObject>>& weapon_order() const override {
        return weaponOrder;
    }
    void set_water_muzzle_flash_color(glm::vec4 color) override { waterMuzzleFlashColor = color; }
    void set_sprint_switch_time(float seconds) override { sprintSwitchTime = seconds; }
    engine::Ref<engine::GameObject> ammo_gui_instance() const override {
        return ammoGuiObjInstance;
    }
    engine::Component& component() override { return *this; }

    // Registers the scene type "PlayerWeapons": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;
    void late_update() override;

private:
    int last_slot() const { return static_cast<int>(weaponOrder.size()) - 1; }
    engine::GameObject* slot(int i) const;
    framework::WeaponBehavior* weapon(int i) const;
    engine::Animation* slot_animation(int i) const;
    bool owned(int i) const;
    bool settled() const;
    float hit_points() const;
    bool input_open() const;
    engine::AudioSourceComponent* second_source() const;
    void handle_input(framework::InputControl& input);
    void select_previous();
    void select_next();
    void select_numbered(const framework::InputControl& input);
    void start_switch(int index);
    void throw_copy(framework::WeaponBehavior& dropped, float strength);
    void handle_audio_pause();
    void raise(int index);
    void park(int index);

    engine::Ref<framework::InputControl> InputComponent;
    engine::Ref<framework::FPSWalker> FPSWalkerComponent;
    engine::Ref<framework::FPSPlayer> FPSPlayerComponent;
    engine::Ref<framework::Ironsights> IronsightsComponent;
    engine::Ref<CameraKick> CameraKickComponent;
    engine::Ref<engine::Animation> WeaponMeshAnimationComponent;
    engine::Ref<engine::Animation> WeaponObjAnimationComponent;
    engine::Ref<engine::Animation> CurWeaponObjAnimationComponent;
    engine::Ref<engine::Animation> CameraAnimationComponent;
    engine::Ref<framework::WeaponBehavior> backupWeaponComponent;
    bool dropWeapon = false;
    bool deadDropped = false;
    bool audioPaused = false;
    std::vector<engine::Ref<engine::AudioSourceComponent>> aSources;
    engine::Ref<engine::AudioSourceComponent> aSource;
};

}  // namespace kw::player

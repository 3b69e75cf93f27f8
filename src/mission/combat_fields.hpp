#pragma once

#include <string>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/prefab.hpp"

namespace kw::engine {
class GameObject;
class Slider;
class Text;
}  // namespace kw::engine

namespace kw::framework {
class CharacterDamage;
class FPSPlayer;
}  // namespace kw::framework

namespace kw::mission {

// The fields the game adds to a soldier's damage component (scene type "SoldierCombat"). It
// sits on the soldier's object or on an object above the damage component, where the damage
// hooks find it. The scene adds it to each soldier it places and to the wave templates, since
// the kill camera is an object of the scene, not of a soldier template.
class SoldierCombat : public engine::Component {
public:
    engine::Ref<engine::Slider> HealthBar;   // maximum = hit points at start, value every frame
    engine::Ref<engine::GameObject> camera;  // the kill camera; inactive until the last kill

    // The SoldierCombat that belongs to `damage`, or nullptr.
    static SoldierCombat* of(const framework::CharacterDamage& damage);

    // Registers the scene type "SoldierCombat": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);
};

// The fields the game adds to the player component (scene type "PlayerCombat"), with the
// medic button's handler. It sits on the player rig's root next to the heads-up display
// references; `player` names the body, which leaves the rig's root when it starts, so the
// player hooks find this component by its `player` (a search of the PlayerCombat components
// only, which the engine lists by type).
class PlayerCombat : public engine::Component {
public:
    engine::Ref<framework::FPSPlayer> player;
    engine::Ref<engine::Slider> Health;           // the player's health bar
    engine::Ref<engine::Text> MedicText;          // medic kits owned, one frame late
    engine::Ref<engine::GameObject> MedicButton;  // the medic key works while it is on screen
    int Medic = 0;                                // copy of "medic", refreshed every frame
    engine::Prefab MedicEffect;                   // spawned where a medic box is picked up
    std::string MedicSound;  // a kit used or a medic box picked up, from the body; empty: silent

    // The medic button: with at least one kit, hit points to 100, one kit fewer in the store
    // and MedicSound; otherwise only the log line "na na". A dead or unhurt player keeps the
    // kit.
    void MedicClick();
    // The medic key: MedicClick, if the medic button is on screen.
    void press_medic_key();

    // The PlayerCombat whose `player` is `body`, or nullptr.
    static PlayerCombat* of(const framework::FPSPlayer& body);

    // Registers the scene type "PlayerCombat": its fields and methods by their scene names.
    static void register_type(engine::TypeRegistry& types);
};

}  // namespace kw::mission

/*
 * Links the framework's soldier and player objects to the components holding the game's extra
 * references, and spends medic kits. A soldier's component is found by climbing from its damage
 * component, the player's by comparing `player` with the body. Medic is just a copy of the stored
 * count, refreshed by the player's frame hook, so a kit is taken from the store and not from the
 * copy.
 */
#include "mission/combat_fields.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/shot_helpers.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/store_ops.hpp"

namespace kw::mission {

SoldierCombat* SoldierCombat::of(const framework::CharacterDamage& damage) {
    return damage.game_object().get_component_in_parent<SoldierCombat>();
}

PlayerCombat* PlayerCombat::of(const framework::FPSPlayer& body) {
    for (PlayerCombat* candidate : body.engine().find_objects_of_type<PlayerCombat>()) {
        if (candidate->player.get() == &body)
            return candidate;
    }
    return nullptr;
}

void PlayerCombat::MedicClick() {
    framework::FPSPlayer* body = player.get();
    // The null test must stay ahead of the health checks below, which read the body.
    if (Medic < 1 || body == nullptr) {
        engine::log("na na");
        return;
    }
    // A kit costs cash: one pressed by mistake at full health, or too late, is not spent.
    if (body->dead || body->hit_points >= state::kFullHealth) {
        engine::log(body->dead ? "MedicClick: the player is dead; the kit is kept"
                               : "MedicClick: health is full; the kit is kept");
        return;
    }
    // Medic keeps the old count until the next refresh, so raising health first is what makes a
    // repeated press meet the full-health check.
    body->hit_points = state::kFullHealth;
    state::add_int(engine::progress_store(engine()), state::keys::kMedic, -1);
    framework::play_clip_once(*body, MedicSound);
}

void PlayerCombat::press_medic_key() {
    const engine::GameObject* button = MedicButton.get();
    // Tests the whole hierarchy, so hiding a parent of the button also turns the key off.
    if (button != nullptr && button->active_in_hierarchy())
        MedicClick();
}

void SoldierCombat::register_type(engine::TypeRegistry& types) {
    types.add<SoldierCombat>("SoldierCombat")
        .field("HealthBar", &SoldierCombat::HealthBar)
        .field("camera", &SoldierCombat::camera);
}

void PlayerCombat::register_type(engine::TypeRegistry& types) {
    // MedicClick is registered so that the scene can call it by name; press_medic_key is called
    // from code and needs no entry.
    types.add<PlayerCombat>("PlayerCombat")
        .field("player", &PlayerCombat::player)
        .field("Health", &PlayerCombat::Health)
        .field("MedicText", &PlayerCombat::MedicText)
        .field("MedicButton", &PlayerCombat::MedicButton)
        .field("Medic", &PlayerCombat::Medic)
        .field("MedicEffect", &PlayerCombat::MedicEffect)
        .field("MedicSound", &PlayerCombat::MedicSound)
        .method("MedicClick", &PlayerCombat::MedicClick);
}

}  // namespace kw::mission

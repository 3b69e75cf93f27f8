#include "mission/combat_hooks.hpp"

#include <algorithm>
#include <string>

#include "mission/combat_feedback.hpp"
#include "mission/combat_fields.hpp"
#include "mission/mission_tally.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/shot_helpers.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "soldiers/ai.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/levels.hpp"

namespace kw::mission {
namespace {

using state::flags;

constexpr float kHeadShotDamage = 400.0f;
// Ranges the alarms give the soldiers (world units). They are never lowered again.
constexpr float kBodyHitKilledShootRange = 350.0f;
constexpr float kBodyHitGuardShootRange = 2000.0f;
constexpr float kBodyHitAttackRange = 1500.0f;
constexpr float kDeathAlarmRange = 2000.0f;
// The slow motion of the last kill: this share of the smoothed frame time.
constexpr float kSlowMotionShare = 0.2f;
constexpr float kMedicBoxHitPoints = 20.0f;
// Index of the child that marks where the kill camera goes.
constexpr int kKillCameraMarker = 1;

void confirm_hit(const engine::Engine& engine, HitKind kind) {
    if (auto* feedback = engine.find_object_of_type<CombatFeedback>())
        feedback->confirm_hit(kind);
}

// Every active soldier tagged "Killed", then every one tagged "Guard".
template <typename Change>
void alarm(engine::Engine& engine, Change&& change) {
    for (const char* tag : {"Killed", "Guard"}) {
        for (engine::GameObject* o : engine.find_all_with_tag(tag)) {
            // Tagged objects without an AI component are passed over. The tag goes along so that a
            // caller can treat the two groups differently.
            if (auto* ai = o->get_component<soldiers::AI>())
                change(*ai, std::string_view(tag));
        }
    }
}

void on_shot(framework::WeaponBehavior&) {
    MissionTally& tally = mission_tally();
    ++tally.shots;
    tally.shot_hit = false;
    tally.shot_head = false;
}

// A shot counts once as a hit and once as a head shot, however many soldiers its rays strike.
void count_hit(bool head) {
    MissionTally& tally = mission_tally();
    if (!tally.shot_hit) {
        tally.shot_hit = true;
        ++tally.hits;
    }
    if (head && !tally.shot_head) {
        tally.shot_head = true;
        ++tally.head_shots;
    }
}

void on_hit(framework::WeaponBehavior& weapon, const engine::RaycastHit& hit, glm::vec3 direction) {
    if (hit.game_object == nullptr)
        return;
    const bool head = hit.game_object->compare_tag("Head");
    auto* damage = hit.game_object->get_component_in_parent<framework::CharacterDamage>();
    if (head || damage != nullptr)
        count_hit(head);
    if (!head)
        return;
    engine::Engine& engine = weapon.engine();
    if (damage != nullptr) {
        const engine::GameObject* camera = framework::player_rig(engine).camera();
        const glm::vec3 from =
            camera != nullptr ? camera->transform().position() : weapon.transform().position();
        damage->apply_damage(kHeadShotDamage, direction, from, &weapon.transform(), true);
    }
    flags.HeadShot = true;
    ++flags.NumberOFHeadShot;
    engine::log("HeadShot");
    confirm_hit(engine, HitKind::Head);
}

void on_soldier_body_hit(framework::WeaponBehavior& weapon, framework::CharacterDamage&,
                         const engine::RaycastHit&) {
    flags.BodyShot = true;
    confirm_hit(weapon.engine(), HitKind::Body);
    alarm(weapon.engine(), [](soldiers::AI& ai, std::string_view tag) {
        ai.shootRange = tag == "Killed" ? kBodyHitKilledShootRange : kBodyHitGuardShootRange;
        ai.attackRange = kBodyHitAttackRange;
    });
}

// Takes the maximum once, from the hit points at the start; on_soldier_frame then writes only the
// value. A soldier without a SoldierCombat or a health bar is left alone.
void on_soldier_start(framework::CharacterDamage& damage) {
    if (SoldierCombat* combat = SoldierCombat::of(damage)) {
        if (engine::Slider* bar = combat->HealthBar.get())
            bar->max_value = damage.hit_points;
    }
}

void on_soldier_frame(framework::CharacterDamage& damage) {
    if (SoldierCombat* combat = SoldierCombat::of(damage)) {
        if (engine::Slider* bar = combat->HealthBar.get())
            bar->value = damage.hit_points;
    }
}

// The kill camera of the soldier whose death routine runs. The routine runs both death hooks
// in one step; the framework's handling between them marks the soldier's components for
// removal, after which they are no longer found.
engine::Ref<engine::GameObject> dying_soldiers_camera;

void on_soldier_dying(framework::CharacterDamage& damage) {
    SoldierCombat* combat = SoldierCombat::of(damage);
    // Assigned even when there is no camera, so that the camera of an earlier soldier cannot be
    // used for this death.
    dying_soldiers_camera = combat != nullptr ? combat->camera.get() : nullptr;
    // The new tag takes the soldier out of the "Killed" and "Guard" groups, so the alarm in
    // on_soldier_dead no longer picks it up.
    damage.game_object().set_tag("Finish");
    if (flags.BodyShot)
        flags.killed = true;
}

void start_kill_camera(framework::CharacterDamage& damage) {
    engine::Engine& engine = damage.engine();
    engine.set_time_scale(kSlowMotionShare * engine.time().smooth_delta_time);
    engine::GameObject* camera = dying_soldiers_camera.get();
    const engine::Transform* marker = damage.transform().child(kKillCameraMarker);
    if (camera != nullptr && marker != nullptr) {
        camera->transform().set_position(marker->position());
        camera->transform().set_rotation(marker->rotation());
        camera->set_active(true);
    } else {
        engine::log("kill camera: " + damage.game_object().path() +
                    " has no kill camera or no marker child 1");
    }
    // The mission is won: the soldiers still firing while the kill camera shows, and the player
    // cannot answer, do no more harm, so no late death turns the win into a failure.
    if (engine::GameObject* body = framework::player_rig(engine).body()) {
        if (auto* player = body->get_component<framework::FPSPlayer>())
            player->damage_scale = 0.0f;
    }
    flags.LC = true;
}

void on_soldier_dead(framework::CharacterDamage& damage) {
    if (flags.levelnum > state::levels::kLastMission) {
        if (auto* waves = dynamic_cast<WaveSystem*>(flags.instance.get())) {
            --waves->counter_loop_Enemy;
            ++waves->death_count;
        }
    }
    --flags.deathcount;
    ++mission_tally().kills;
    alarm(damage.engine(), [](soldiers::AI& ai, std::string_view) {
        ai.listenRange = kDeathAlarmRange;
        ai.shootRange = kDeathAlarmRange;
        ai.attackRange = kDeathAlarmRange;
    });
    if (flags.deathcount == 0)
        start_kill_camera(damage);
    dying_soldiers_camera = nullptr;
}

void on_player_frame(framework::FPSPlayer& body) {
    if (PlayerCombat* combat = PlayerCombat::of(body)) {
        // Before the count is re-read: a kit used by key counts like one used by the button.
        if (auto* input = body.get_component<framework::InputControl>()) {
            input->read_input();
            if (input->medic_press)
                combat->press_medic_key();
        }
        // The label shows last frame's count: it is written before the count is re-read.
        if (engine::Text* label = combat->MedicText.get())
            label->set_text(std::to_string(combat->Medic));
        combat->Medic =
            static_cast<int>(engine::progress_store(body.engine()).get_int(state::keys::kMedic, 0));
        if (engine::Slider* bar = combat->Health.get())
            bar->value = body.hit_points;
    }
    flags.heelth = body.hit_points;
}

void on_player_collision(framework::FPSPlayer& body, const engine::Collision& collision) {
    engine::GameObject* box = collision.game_object;
    // A box already taken this frame is still there until the frame ends.
    if (box == nullptr || box->is_destroying() || !box->compare_tag("MedicBox"))
        return;
    engine::Engine& engine = body.engine();
    PlayerCombat* combat = PlayerCombat::of(body);
    if (combat != nullptr && combat->MedicEffect)
        engine.spawn(combat->MedicEffect, box->transform().position(),
                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.destroy(*box);
    body.hit_points = std::min(body.hit_points + kMedicBoxHitPoints, state::kFullHealth);
    // A box is a kit used on the spot, and sounds like one.
    if (combat != nullptr)
        framework::play_clip_once(body, combat->MedicSound);
}

void on_player_death(framework::FPSPlayer&) {
    flags.PD = true;
}

}  // namespace

void install_combat_hooks() {
    framework::weapon_hooks() = {on_hit, on_soldier_body_hit, on_shot};
    framework::damage_hooks() = {on_soldier_start, on_soldier_frame, on_soldier_dying,
                                 on_soldier_dead};
    framework::player_hooks() = {on_player_frame, on_player_collision, on_player_death};
}

}  // namespace kw::mission

/*
 * Runs a player weapon from input to impact. Each frame update() tracks sprinting, reads the
 * input, and decides between firing, a dry click and a reload. fire() spends a round and sends its
 * pellets through fire_ray(), which applies damage, impulses and hooks and reports where the ray
 * struck, so that sounds play once per shot. Reloading is a routine that moves rounds from ammo to
 * bullets_left cycle by cycle; its handle is what blocks firing meanwhile.
 */
#include "platform/framework/weapon_behavior.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/ironsights.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/shot_helpers.hpp"

namespace kw::framework {

namespace {

// The layer of the soldiers' bodies.
constexpr int kSoldierLayer = 13;

// Yields nullptr both when the body is unset or destroyed and when it lacks the component, so
// callers need a single check. Parents and children of the body are not searched.
template <typename T>
T* on_player(const engine::Ref<engine::GameObject>& player) {
    engine::GameObject* p = player.get();
    return p != nullptr ? p->get_component<T>() : nullptr;
}

// Rounds one reload cycle loads: the whole gap, or shell by shell when a cycle loads fewer
// than a clip.
int rounds_per_cycle(int per_reload, int clip, int left) {
    // With clip 30 and 12 left, per_reload 30 or 0 gives 18; with clip 8 and per_reload 1 it gives
    // 1. The result can exceed the rounds missing or in reserve, so the caller must limit it.
    return (per_reload <= 0 || per_reload >= clip) ? clip - left : per_reload;
}

}  // namespace

void WeaponBehavior::start() {
    resolve_rig();
}

void WeaponBehavior::on_disable() {
    // Within this class only update() writes the flag otherwise, so a weapon disabled while firing
    // would keep it set.
    shooting = false;
}

void WeaponBehavior::resolve_rig() {
    // Only empty references are filled, so those set by the scene win. update() and fire() call
    // this again, which covers a rig that was not ready at start.
    if (!camera)
        camera = player_rig(engine()).camera();
    if (!player_obj)
        player_obj = player_rig(engine()).body();
}

void WeaponBehavior::update() {
    // Cleared first so that each early return below leaves it false.
    shooting = false;
    if (!have_weapon)
        return;
    resolve_rig();
    const double now = engine().time().time;
    auto* walker = on_player<FPSWalker>(player_obj);
    WeaponInventory* inventory = player_rig(engine()).inventory();

    const bool sprinting = walker != nullptr && walker->sprint_active;
    // sprint_state is written only when sprinting changes, so a value the inventory puts there
    // lasts until the next change. This runs before the input checks and therefore also when
    // firing is blocked.
    if (sprinting != was_sprinting_) {
        was_sprinting_ = sprinting;
        sprint_state = sprinting;
        if (inventory != nullptr)
            inventory->set_sprint_switch_time(static_cast<float>(now));
    }

    auto* input = on_player<InputControl>(player_obj);
    if (input == nullptr)
        return;
    // This update may run before the input's own.
    input->read_input();
    auto* player = on_player<FPSPlayer>(player_obj);
    // Less than one hit point counts as dead, so 0.5 blocks too. A time scale of 0 stops the
    // weapon while the game is paused. The block covers the reload key as well as the trigger.
    const bool blocked = (player != nullptr && (player->dead || player->hit_points < 1.0f)) ||
                         (inventory != nullptr && inventory->switching()) || sprinting ||
                         reloading() || engine().time().time_scale <= 0.0f;
    if (blocked)
        return;
    const bool trigger = auto_fire ? input->fire_hold : input->fire_press;
    if (trigger && bullets_left <= 0) {
        // Each pull clicks; holding the trigger of an automatic does not click on.
        if (input->fire_press)
            play_clip_once(*this, dry_fire_sound);
        // Pulling the trigger on an empty clip starts a reload by itself; with no reserve reload()
        // refuses, and only the click is heard.
        reload();
        return;
    }
    // True also between the shots of a held automatic, while fire_rate still holds back the next
    // round.
    shooting = trigger;
    // With fire_rate 0.08, a shot at 10.00 allows the next from 10.08 on, at the first frame that
    // reaches it.
    if (trigger && now >= shoot_start_time + fire_rate)
        fire();
    // Comes after firing, so a shot and a reload press in one frame work together: a full clip of
    // 30 drops to 29 and may then be reloaded.
    if (input->reload_press)
        reload();
}

void WeaponBehavior::fire() {
    resolve_rig();
    // Direct callers skip the clip check, so the count must not fall below zero; the shot goes off
    // even at 0.
    if (bullets_left > 0)
        --bullets_left;
    shoot_start_time = static_cast<float>(engine().time().time);
    // Runs after the round and the time are booked, so the hook sees the weapon's state as of this
    // shot.
    if (weapon_hooks().shot)
        weapon_hooks().shot(*this);
    // Without a camera the shot leaves from the weapon's own position and forward axis.
    const engine::Transform& from = camera ? camera->transform() : transform();
    auto* player = on_player<FPSPlayer>(player_obj);
    const float cone = (player != nullptr && player->zoomed) ? zoom_spread : spread;
    // One impact of each kind per shot, however many pellets it has.
    RayEnd first;
    for (int i = 0; i < std::max(1, bullets_per_shot); ++i) {
        // Each pellet draws its own direction within the cone.
        const RayEnd end =
            fire_ray(from.position(), spread_direction(from.forward(), cone, engine().random()));
        // Keeps the first impact found across the pellets; later ones still do damage but add no
        // sound.
        first.world = first.world ? first.world : end.world;
        first.character = first.character ? first.character : end.character;
    }
    if (first.world)
        play_clip_at(engine(), impact_sound, *first.world, "Impact sound");
    if (first.character)
        play_clip_at(engine(), flesh_sound, *first.character, "Impact sound");
    show_flash(*this, muzzle_flash, muzzle_flash_time);
    play_clip_once(*this, fire_sound);
}

WeaponBehavior::RayEnd WeaponBehavior::fire_ray(glm::vec3 origin, glm::vec3 direction) {
    RayEnd end;
    auto* physics = engine().system<engine::PhysicsSystem>();
    if (physics == nullptr)
        return end;
    const engine::GameObject* player = player_obj.get();
    // The order matters: walking from near to far lets the ray pass through characters and end at
    // the first solid thing behind them.
    for (const engine::RaycastHit& hit : physics->raycast_all(origin, direction, range, mask)) {
        if (hit.collider == nullptr || hit.game_object == nullptr)
            continue;
        // The camera sits inside the player's own capsule.
        if ((player != nullptr && is_within(*hit.game_object, *player)) ||
            is_within(*hit.game_object, game_object()))
            continue;
        // Called before damage or impulse is applied, so the hook sees the target as it was. It
        // runs for each hit that is not skipped, so one ray can report several.
        if (weapon_hooks().hit)
            weapon_hooks().hit(*this, hit, direction);
        // Damage needs the layer and a CharacterDamage on the hit object itself, while the test
        // below also accepts one on a parent. A collider on a character's child object thus bleeds
        // and lets the shot through without costing hit points.
        if (hit.game_object->layer() == kSoldierLayer) {
            if (auto* target = hit.game_object->get_component<CharacterDamage>()) {
                target->apply_damage(static_cast<float>(damage), direction, origin, &transform(),
                                     true);
                if (weapon_hooks().soldier_body_hit)
                    weapon_hooks().soldier_body_hit(*this, *target, hit);
            }
        }
        if (hit.game_object->get_component_in_parent<CharacterDamage>() != nullptr) {
            // Only the nearest character hit is kept for the sound, though each one gets its own
            // burst.
            end.character = end.character ? end.character : hit.point;
            show_burst(engine(), engine::Burst::Flesh, hit);
            continue;
        }
        if (hit.rigidbody != nullptr)
            hit.rigidbody->add_impulse_at(direction * force, hit.point);
        end.world = hit.point;
        show_burst(engine(), engine::Burst::Dust, hit);
        break;
    }
    return end;
}

bool WeaponBehavior::reload() {
    // Also refuses while a reload runs, so repeated presses neither restart the wait nor load
    // twice.
    if (reloading() || bullets_left >= bullets_per_clip || ammo <= 0)
        return false;
    // reloading() asks this handle rather than a flag, so a routine stopped from outside counts as
    // finished at once.
    reload_handle_ = start_routine(reload_routine(), "Reload");
    return true;
}

bool WeaponBehavior::reloading() const {
    return is_running(reload_handle_);
}

float WeaponBehavior::reload_progress() const {
    if (!reloading() || reload_duration_ <= 0.0f)
        return 0.0f;
    // Measured by time against the planned total: 3 cycles of 2 s make 6 s, so 3 s in gives 0.5.
    // The clamp covers a last cycle that resumes late.
    const auto done = static_cast<float>(engine().time().time - reload_started_);
    return std::clamp(done / reload_duration_, 0.0f, 1.0f);
}

engine::Routine WeaponBehavior::reload_routine() {
    if (auto* sights = on_player<Ironsights>(player_obj))
        sights->reloading = true;
    bullets_reloaded = 0;
    const int per_cycle = rounds_per_cycle(bullets_to_reload, bullets_per_clip, bullets_left);
    const int rounds = std::min(bullets_per_clip - bullets_left, ammo);
    // Rounds up so that a partial last cycle counts: 5 rounds at 2 per cycle give (5 + 1) / 2 = 3.
    // The test avoids a division by zero when nothing is missing.
    const int cycles = per_cycle > 0 ? (rounds + per_cycle - 1) / per_cycle : 0;
    reload_started_ = engine().time().time;
    reload_duration_ = static_cast<float>(cycles) * reload_time;
    play_clip_once(*this, reload_sound);
    // Both limits are checked again after each wait, since the reserve may have grown or the clip
    // may have changed meanwhile.
    while (bullets_left < bullets_per_clip && ammo > 0) {
        co_await engine::wait_seconds(reload_time);
        const int room = bullets_per_clip - bullets_left;
        const int cycle = rounds_per_cycle(bullets_to_reload, bullets_per_clip, bullets_left);
        // Limits the cycle to what fits and what is there: clip 30 with 25 left and ammo 3 loads
        // 3, and a two-round cycle with room for one loads 1. The same number leaves the reserve,
        // so the total stays constant.
        const int loaded = std::min({cycle, room, ammo});
        bullets_left += loaded;
        ammo -= loaded;
        bullets_reloaded += loaded;
    }
    // Looked up again because the player's body may have gone during the waits.
    if (auto* sights = on_player<Ironsights>(player_obj))
        sights->reloading = false;
}

float WeaponBehavior::current_zoom_fov() const {
    const engine::Slider* slider = zoom_slider.get();
    if (slider == nullptr)
        return zoom_fov;
    // Linear blend: zoom_fov 10 and min_zoom_fov 4 with the slider at 0.5 give 7 degrees. A
    // smaller angle magnifies more.
    return zoom_fov + (min_zoom_fov - zoom_fov) * slider->normalized_value();
}

int WeaponBehavior::add_ammo(int rounds) {
    // With 230 of 240 in reserve, 30 rounds offered give 10 taken. A negative offer takes nothing,
    // but the lower bound of clamp must not exceed the upper one, which is why rounds is floored
    // at 0. A reserve already above the limit is left as it is.
    const int taken = std::clamp(max_ammo - ammo, 0, std::max(0, rounds));
    ammo += taken;
    return taken;
}

engine::GameObject* WeaponBehavior::spawn_drop(glm::vec3 position, glm::quat rotation) {
    // The prefab wins when both templates are set.
    if (drop_obj)
        return &engine().spawn(drop_obj, position, rotation);
    if (engine::GameObject* original = drop_object.get())
        return &engine().spawn(*original, position, rotation);
    return nullptr;
}

// shooting and shoot_start_time are not registered, so scenes cannot set them. The latter's
// default of -10 lets a weapon fire right at game time 0 as long as fire_rate is at most 10.
void WeaponBehavior::register_type(engine::TypeRegistry& types) {
    types.add<WeaponBehavior>("WeaponBehavior")
        .field("have_weapon", &WeaponBehavior::have_weapon)
        .field("weapon_number", &WeaponBehavior::weapon_number)
        .field("droppable", &WeaponBehavior::droppable)
        .field("adds_to_total_weaps", &WeaponBehavior::adds_to_total_weaps)
        .field("drop_will_dupe", &WeaponBehavior::drop_will_dupe)
        .field("pistol_sprint_anim", &WeaponBehavior::pistol_sprint_anim)
        .field("melee_swing_delay", &WeaponBehavior::melee_swing_delay)
        .field("sprint_state", &WeaponBehavior::sprint_state)
        .field("zoom_slider", &WeaponBehavior::zoom_slider)
        .field("weapon_mesh", &WeaponBehavior::weapon_mesh)
        .field("muzzle_flash", &WeaponBehavior::muzzle_flash)
        .field("drop_obj", &WeaponBehavior::drop_obj)
        .field("drop_object", &WeaponBehavior::drop_object)
        .field("player_obj", &WeaponBehavior::player_obj)
        .field("camera", &WeaponBehavior::camera)
        .field("bullets_per_clip", &WeaponBehavior::bullets_per_clip)
        .field("bullets_to_reload", &WeaponBehavior::bullets_to_reload)
        .field("bullets_reloaded", &WeaponBehavior::bullets_reloaded)
        .field("bullets_left", &WeaponBehavior::bullets_left)
        .field("ammo", &WeaponBehavior::ammo)
        .field("max_ammo", &WeaponBehavior::max_ammo)
        .field("reload_time", &WeaponBehavior::reload_time)
        .field("silent_shots", &WeaponBehavior::silent_shots)
        .field("damage", &WeaponBehavior::damage)
        .field("fire_rate", &WeaponBehavior::fire_rate)
        .field("range", &WeaponBehavior::range)
        .field("bullets_per_shot", &WeaponBehavior::bullets_per_shot)
        .field("spread", &WeaponBehavior::spread)
        .field("zoom_spread", &WeaponBehavior::zoom_spread)
        .field("force", &WeaponBehavior::force)
        .field("auto_fire", &WeaponBehavior::auto_fire)
        .field("can_zoom", &WeaponBehavior::can_zoom)
        .field("zoom_fov", &WeaponBehavior::zoom_fov)
        .field("min_zoom_fov", &WeaponBehavior::min_zoom_fov)
        .field("muzzle_flash_time", &WeaponBehavior::muzzle_flash_time)
        .field("fire_sound", &WeaponBehavior::fire_sound)
        .field("reload_sound", &WeaponBehavior::reload_sound)
        .field("impact_sound", &WeaponBehavior::impact_sound)
        .field("flesh_sound", &WeaponBehavior::flesh_sound)
        .field("dry_fire_sound", &WeaponBehavior::dry_fire_sound)
        .field("mask", &WeaponBehavior::mask);
}

}  // namespace kw::framework

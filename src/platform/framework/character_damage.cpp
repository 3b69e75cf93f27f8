/*
 * Takes a character from its first hit to its removal. apply_damage records the hit on the
 * soldier, lowers the hit points and, when they run out, schedules die(), which detaches the
 * soldier from its surroundings, spawns the ragdoll, plays the sound and destroys the body in that
 * order. The game's damage hooks run at start, on each update and on both sides of the death.
 * dying_ keeps the death to one run, and dead_ is set near its end.
 */
#include "platform/framework/character_damage.hpp"

#include <algorithm>
#include <functional>

#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/shot_helpers.hpp"
#include "platform/framework/soldier_link.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_spawner.hpp"
#include "platform/framework/timed_removal.hpp"

namespace kw::framework {

namespace {

// Share of the initial hit points below which a hit marks the soldier as badly hurt.
constexpr float kDamagedShare = 0.65f;
// The group of TimedRemoval that the ragdoll cap counts.
const std::string kRagdollGroup = "ragdoll";

// Gives every child of `to` the local pose of the child of `from` with the same name.
void copy_pose(const engine::Transform& from, engine::Transform& to) {
    // Children are matched by name under the matching parent. One without a match keeps its
    // template pose, and so does everything below it. Scale is not copied, and the root pose is
    // set by the spawn.
    for (engine::Transform* child : to.children()) {
        if (engine::Transform* match = from.find(child->game_object().name())) {
            child->set_local_position(match->local_position());
            child->set_local_rotation(match->local_rotation());
            copy_pose(*match, *child);
        }
    }
}

// Visits the object's own components first, then those of its children, depth first.
void each_component_below(engine::GameObject& object,
                          const std::function<void(engine::Component&)>& visit) {
    for (const auto& c : object.components())
        visit(*c);
    for (engine::Transform* child : object.transform().children())
        each_component_below(child->game_object(), visit);
}

}  // namespace

void CharacterDamage::start() {
    // Taken before the start hook, so a hook that changes hit_points leaves the baseline for the
    // 65 % rule as it was.
    initial_hit_points = hit_points;
    if (damage_hooks().start)
        damage_hooks().start(*this);
}

void CharacterDamage::update() {
    if (damage_hooks().per_frame)
        damage_hooks().per_frame(*this);
}

void CharacterDamage::apply_damage(float damage, glm::vec3 attack_dir, glm::vec3 /*attacker_pos*/,
                                   engine::Transform* attacker, bool from_player) {
    if (hit_points <= 0.0f)
        return;
    last_attack_dir_ = attack_dir;
    if (auto* soldier = get_component<SoldierLink>()) {
        if (attacker != nullptr) {
            soldier->set_target(attacker);
            soldier->set_target_soldier(
                attacker->game_object().get_component_in_parent<SoldierLink>());
        }
        soldier->set_attacked_time(static_cast<float>(engine().time().time));
        // Measured as the hit lands, before this hit's damage.
        if (hit_points < kDamagedShare * initial_hit_points) {
            // With 100 initial hit points the limit is 65. A first hit of 60 lands at 100 and
            // marks nothing; the next one lands at 40 and does.
            soldier->set_damaged(true);
            if (from_player && !soldier->ignore_friendly_fire())
                soldier->set_player_attacked(true);
        }
    }
    // Negative damage counts as 0, so a hit cannot heal.
    hit_points = std::max(0.0f, hit_points - std::max(0.0f, damage));
    // The killing hit is heard as the death sound instead.
    if (hit_points > 0.0f && damage > 0.0f)
        play_clip_once(*this, pain_sound);
    // Hits at 0 hit points already return at the top. dying_ also covers hit points being raised
    // again afterwards, which must not start a second death.
    if (hit_points <= 0.0f && !dying_) {
        dying_ = true;
        schedule(
            "Die", [this] { start_routine(die(), "Die"); }, 0.0);
    }
}

// Contains no wait, so the whole death happens in one go; co_return is what makes it a routine.
engine::Routine CharacterDamage::die() {
    if (damage_hooks().death_before)
        damage_hooks().death_before(*this);
    if (auto* soldier = get_component<SoldierLink>()) {
        leave_registries(*soldier);
        stop_soldier(*soldier);
    }
    // The ragdoll comes before the sound, which plays from it, and before the destroy, since it
    // copies the body's pose.
    spawn_ragdoll();
    play_die_sound();
    if (remove_body)
        engine().destroy(game_object());
    // Set before the last hook, so that hook already sees dead() as true.
    dead_ = true;
    if (damage_hooks().death_after)
        damage_hooks().death_after(*this);
    co_return;
}

// The registry is told of any soldier, the spawner only of one it spawned. Both may be absent.
void CharacterDamage::leave_registries(SoldierLink& soldier) {
    if (SoldierRegistry* registry = SoldierRegistry::find(engine()))
        registry->unregister_soldier(soldier);
    if (soldier.is_spawned()) {
        if (SoldierSpawner* spawner = soldier.spawner())
            spawner->remove_soldier(game_object());
    }
}

void CharacterDamage::stop_soldier(SoldierLink& soldier) {
    if (engine::NavMeshAgent* agent = soldier.nav_agent())
        agent->stop();
    // This routine is the one running: every other routine of the soldier ends here.
    each_component_below(game_object(), [this](engine::Component& c) {
        // Skipping this component keeps die() from ending itself halfway.
        if (&c != this)
            c.stop_all_routines();
    });
}

void CharacterDamage::spawn_ragdoll() {
    if (!ragdoll)
        return;
    const engine::Transform& body = transform();
    engine::GameObject& copy = engine().spawn(ragdoll, body.position(), body.rotation());
    copy_pose(body, copy.transform());
    ragdoll_instance_ = &copy;
    auto* timer = copy.get_component<TimedRemoval>();
    // A timer already on the template is reused, but its lifetime and group are overwritten below.
    if (timer == nullptr)
        timer = &copy.add_component<TimedRemoval>();
    timer->lifetime = ragdoll_lifetime;
    timer->group = kRagdollGroup;
    // Runs after the group is set, so the new ragdoll counts towards the cap.
    TimedRemoval::keep_newest(engine(), kRagdollGroup, max_ragdolls);
}

void CharacterDamage::play_die_sound() {
    if (die_sound.empty())
        return;
    // The body goes at the end of the frame: the sound plays from the ragdoll, else from an
    // object left where the body fell.
    engine::GameObject* host = ragdoll_instance_.get();
    if (host == nullptr) {
        play_clip_at(engine(), die_sound, transform().position(),
                     game_object().name() + " death sound");
        return;
    }
    auto* source = host->get_component<engine::AudioSourceComponent>();
    if (source == nullptr) {
        source = &host->add_component<engine::AudioSourceComponent>();
        // Only a source added here is made fully spatial; one from the template keeps its own
        // setting.
        source->spatial_blend = 1.0f;
    }
    source->play_one_shot(die_sound);
}

void CharacterDamage::register_type(engine::TypeRegistry& types) {
    // initial_hit_points is left out because start() overwrites it.
    types.add<CharacterDamage>("CharacterDamage")
        .field("hit_points", &CharacterDamage::hit_points)
        .field("ragdoll", &CharacterDamage::ragdoll)
        .field("die_sound", &CharacterDamage::die_sound)
        .field("pain_sound", &CharacterDamage::pain_sound)
        .field("remove_body", &CharacterDamage::remove_body)
        .field("ragdoll_lifetime", &CharacterDamage::ragdoll_lifetime)
        .field("max_ragdolls", &CharacterDamage::max_ragdolls);
}

}  // namespace kw::framework

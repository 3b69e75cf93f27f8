/*
 * Runs a soldier's life cycle, movement and presentation around a navigation agent. Enabling
 * gathers the components and player links and, unless the soldier is marked as spawned, starts a
 * routine that waits, puts the agent on the navigation mesh and only then starts the footsteps and
 * calls hand_over(). Movement requests pass through MoveTowards to the agent and on to SetSpeed,
 * which picks the gait and sets stepInterval, the value the footstep routine polls each frame.
 * Animation goes through either an Animator or clip states, chosen by useStateAnimator, and a
 * missing component is skipped.
 */
#include "soldiers/ai.hpp"

#include <glm/geometric.hpp>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/audio/audio_source_component.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_spawner.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "platform/framework/waypoint_group.hpp"

namespace kw::soldiers {

namespace {

constexpr const char* kNoMeshWarning =
    "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition "
    "NPC closer to navmesh.";

}  // namespace

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; a value
// outside the enumeration falls through to the empty string.
const char* behaviour_name(Behaviour b) {
    switch (b) {
        case Behaviour::Spawning:
            return "spawning";
        case Behaviour::Idle:
            return "idle";
        case Behaviour::Watch:
            return "watch";
        case Behaviour::Patrol:
            return "patrol";
        case Behaviour::Attack:
            return "attack";
    }
    return "";
}

float AI::now() const {
    return static_cast<float>(engine().time().time);
}

// The offset follows the body's own up axis, so a tilted soldier's eye tilts with it.
glm::vec3 AI::eye_point() const {
    const engine::Transform& t = transform();
    return t.position() + t.up() * eyeHeight;
}

glm::vec3 AI::target_point() const {
    return aim_point(target.get(), targetEyeHeight);
}

// With no target the result is this soldier's own eye point, so callers get a usable position
// without a null check. The passed eye_height applies to everything except the player's body with
// a walker on it, where the walker's current height replaces it.
glm::vec3 AI::aim_point(const engine::GameObject* t, float eye_height) const {
    if (t == nullptr)
        return eye_point();
    // The player crouches and lies down while aimed at: the aim follows the body.
    float height = eye_height;
    if (t == playerTransform.get()) {
        if (const auto* walker = t->get_component<framework::FPSWalker>())
            height = walker->aim_height();
    }
    return t->transform().position() + t->transform().up() * height;
}

// Runs again at each enable, so startPosition becomes the place of the latest enable and timeout
// starts from zero. The animation component must be found before the clips are configured, and
// show_idle() comes after both because configure_clips() ends by stopping playback.
void AI::on_enable() {
    myTransform = &game_object();
    startPosition = transform().position();
    timeout = 0.0f;
    capsule = get_component<engine::CapsuleCollider>();

    // The footstep source is the soldier's own; a re-enable keeps the one it made.
    if (!footStepsFx) {
        // The source is fully positional and fades linearly to its limit of 10 units, with Doppler
        // and effects off; it plays only when PlayFootSteps triggers a clip.
        auto& fx = game_object().add_component<engine::AudioSourceComponent>();
        fx.play_on_awake = false;
        fx.spatial_blend = 1.0f;
        fx.volume = 1.0f;
        fx.pitch = 1.0f;
        fx.doppler_level = 0.0f;
        fx.bypass_effects = true;
        fx.bypass_listener_effects = true;
        fx.bypass_reverb_zones = true;
        fx.max_distance = 10.0f;
        fx.rolloff = engine::AudioRolloff::Linear;
        footStepsFx = &fx;
    }
    searchMask = kSearchMask;

    // Without a separate animated object, the animation components are looked up on the soldier
    // itself.
    if (!objectWithAnims)
        objectWithAnims = &game_object();
    if (useStateAnimator) {
        AnimatorComponent = objectWithAnims->get_component<engine::Animator>();
    } else {
        AnimationComponent = objectWithAnims->get_component<engine::Animation>();
        configure_clips();
    }

    take_player_rig();

    NPCAttackComponent = get_component<framework::SoldierWeapon>();
    agent = get_component<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.get()) {
        a->set_speed(runSpeed);
        a->set_acceleration(60.0f);
        if (capsule)
            a->set_radius(capsule->radius);
    }

    // attackRangeAmt is the working copy and goes back to the configured attackRange at every
    // enable.
    attackRangeAmt = attackRange;
    // The waypoint reach scales with body size: a capsule 2 units high gives 2.5. Without a
    // capsule the existing value stays.
    if (capsule)
        pickNextWaypointDistance = 1.25f * capsule->height;
    show_idle();
    if (!spawned)
        start_routine(SpawnNPC(), "SpawnNPC");
    // The callback captures this component by raw pointer, so the registration has to be paired
    // with the removal in on_disable().
    if (auto* physics = engine().system<engine::PhysicsSystem>())
        physics->add_cast_forecast(*this, [this] { return forecast_sight(); });
}

void AI::on_disable() {
    if (auto* physics = engine().system<engine::PhysicsSystem>())
        physics->remove_cast_forecasts(*this);
}

// Every clip is set to loop first and "shoot" is changed afterwards; in the other order the loop
// would overwrite its play-once mode. Clips the soldier lacks are skipped.
void AI::configure_clips() {
    engine::Animation* anim = AnimationComponent.get();
    if (anim == nullptr)
        return;
    for (const auto& entry : anim->clips) {
        if (engine::ClipState* s = anim->state(entry.clip.name))
            s->wrap_mode = engine::WrapMode::Loop;
    }
    // "shoot" plays once on layer 0, over the movement clips below it.
    if (engine::ClipState* s = anim->state("shoot")) {
        s->wrap_mode = engine::WrapMode::Once;
        s->layer = 0;
        s->speed = shootAnimSpeed;
    }
    for (const char* name : {"idle", "walk", "run"}) {
        if (engine::ClipState* s = anim->state(name))
            s->layer = -1;
    }
    if (engine::ClipState* s = anim->state("walk"))
        s->speed = walkAnimSpeed;
    if (engine::ClipState* s = anim->state("run"))
        s->speed = runAnimSpeed;
    anim->stop();
}

void AI::take_player_rig() {
    // The body, walker and weapon inventory from the rig view's link, taken once, at enable: a
    // soldier enabled before the rig keeps its scene values.
    const framework::PlayerRigLink* link = framework::player_rig(engine()).link();
    if (link == nullptr)
        return;
    playerObj = link->player_object();
    playerTransform = playerObj;
    if (const engine::GameObject* weapons = link->weapon_root()) {
        auto* inventory = weapons->get_component_in_children<framework::WeaponInventory>(true);
        PlayerWeaponsComponent = inventory != nullptr ? &inventory->component() : nullptr;
    }
    if (engine::GameObject* body = playerObj.get())
        FPSWalker = body->get_component<framework::FPSWalker>();
}

// The field holds the inventory as a plain component, so the interface is recovered by a cast; the
// result is null when no inventory was taken from the rig.
framework::WeaponInventory* AI::player_weapons() const {
    return dynamic_cast<framework::WeaponInventory*>(PlayerWeaponsComponent.get());
}

// Keeps exactly one of the three animator flags set, or fades to the idle clip over 0.3 when clip
// states are in use.
void AI::show_idle() {
    if (useStateAnimator) {
        if (engine::Animator* a = AnimatorComponent.get()) {
            a->set_bool("Idle", true);
            a->set_bool("Walk", false);
            a->set_bool("Run", false);
        }
    } else if (engine::Animation* a = AnimationComponent.get()) {
        a->cross_fade("idle", 0.3f);
    }
}

void AI::start() {
    NPCMgrObj = engine().find("NPC Manager");
    NPCRegistryComponent =
        NPCMgrObj ? NPCMgrObj->get_component<framework::SoldierRegistry>() : nullptr;
    // The soldier stays when the roll is at or below the chance: with 0.3, a roll of 0.2 keeps it
    // and 0.7 destroys it. Returning here keeps a soldier about to be destroyed out of the
    // registry.
    if (engine().random().value() > randomSpawnChance) {
        engine().destroy(game_object());
        return;
    }
    if (framework::SoldierRegistry* registry = NPCRegistryComponent.get())
        registry->register_soldier(*this);
}

// The target is taken afresh from the player rig on every update, so a value stored by
// set_target() lasts only until the next one.
void AI::update() {
    target = framework::player_rig(engine()).named_body();
}

// The state is Spawning throughout the one-second wait. If no mesh can be reached the routine ends
// in Idle, with neither footsteps nor hand_over().
engine::Routine AI::SpawnNPC() {
    behaviour = Behaviour::Spawning;
    co_await engine::wait_seconds(1.0);
    if (!place_on_mesh()) {
        behaviour = Behaviour::Idle;
        co_return;
    }
    start_routine(PlayFootSteps(), "PlayFootSteps");
    hand_over();
}

// Returns true only when the agent is confirmed on the mesh. An agent already there is not moved;
// a soldier without an agent gets the warning and false.
bool AI::place_on_mesh() {
    engine::NavMeshAgent* a = agent.get();
    if (a != nullptr && a->is_on_nav_mesh())
        return true;
    // Placed a little off the mesh: step onto the closest point within reach.
    auto* nav = engine().system<engine::NavigationSystem>();
    if (a != nullptr && nav != nullptr) {
        if (auto point = nav->sample_position(transform().position(), kMeshSearchRadius)) {
            transform().set_position(*point);
            // Switching the agent off and on after the move makes it attach anew at the sampled
            // point; the check that follows decides whether that worked.
            a->set_enabled(false);
            a->set_enabled(true);
            if (a->is_on_nav_mesh())
                return true;
        }
    }
    engine::log(kNoMeshWarning);
    // No agent walks in the air: it stays where it stands, with no behaviour.
    if (a != nullptr)
        a->set_enabled(false);
    return false;
}

// Loops for as long as the routine lives, testing once per frame. With stepInterval 0.5 and the
// last step at 10.0, the next sound comes on the first frame after 10.5. A stepInterval of zero or
// less mutes it, and the empty check protects the random index.
engine::Routine AI::PlayFootSteps() {
    for (;;) {
        if (stepInterval > 0.0f && now() > stepTime + stepInterval && !footSteps.empty()) {
            const int i = engine().random().range(0, static_cast<int>(footSteps.size()));
            if (engine::AudioSourceComponent* fx = footStepsFx.get())
                fx->play_one_shot(footSteps[static_cast<std::size_t>(i)]);
            stepTime = now();
        }
        co_await engine::next_frame();
    }
}

// Ignored while an attack is unfinished, leaving the agent's destination as it was. The same
// speedAmt goes to the agent and to SetSpeed, so the gait shown matches the speed walked.
void AI::MoveTowards(glm::vec3 position) {
    if (!attackFinished)
        return;
    if (engine::NavMeshAgent* a = agent.get()) {
        a->set_destination(position);
        a->resume();
        a->set_speed(speedAmt);
    }
    SetSpeed(speedAmt);
}

// Changes animation and step rhythm only; the agent's speed is set by MoveTowards. The comparison
// with walkSpeed is strict: with walkSpeed 1, a speed of 4 runs, exactly 1 walks, and 0 or less
// idles.
void AI::SetSpeed(float speed) {
    engine::Animator* animator = useStateAnimator ? AnimatorComponent.get() : nullptr;
    engine::Animation* clips = useStateAnimator ? nullptr : AnimationComponent.get();
    if (speed > walkSpeed) {
        if (clips != nullptr)
            clips->cross_fade("run");
        if (animator != nullptr) {
            animator->set_bool("Run", true);
            animator->set_bool("Walk", false);
            animator->set_bool("Idle", false);
        }
        stepInterval = runStepTime;
    } else if (speed > 0.0f) {
        if (clips != nullptr)
            clips->cross_fade("walk");
        if (animator != nullptr) {
            animator->set_bool("Walk", true);
            animator->set_bool("Idle", false);
            animator->set_bool("Run", false);
        }
        stepInterval = walkStepTime;
    } else {
        if (clips != nullptr)
            clips->cross_fade("idle");
        if (animator != nullptr) {
            // Idle waits until the attack has finished and attackTime has passed; until then all
            // three flags are false, so the idle state is not requested over an attack.
            animator->set_bool("Idle", attackFinished && attackTime < now());
            animator->set_bool("Walk", false);
            animator->set_bool("Run", false);
        }
        // A negative interval fails the test in PlayFootSteps, which silences the steps without
        // ending the routine.
        stepInterval = -1.0f;
    }
}

// Halts the agent alone; the gait and footsteps continue until SetSpeed is called with zero or
// less.
void AI::stop_agent() {
    if (engine::NavMeshAgent* a = agent.get())
        a->stop();
}

// The target is stored as a game object and turned back into a transform by current_target(); null
// clears it.
void AI::set_target(engine::Transform* t) {
    target = t != nullptr ? &t->game_object() : nullptr;
}

engine::Transform* AI::current_target() const {
    engine::GameObject* t = target.get();
    return t != nullptr ? &t->transform() : nullptr;
}

// Only a link whose component is itself an AI is kept; any other kind of soldier is stored as
// null, the same as clearing it.
void AI::set_target_soldier(framework::SoldierLink* soldier) {
    TargetAIComponent = soldier != nullptr ? dynamic_cast<AI*>(&soldier->component()) : nullptr;
}

framework::SoldierLink* AI::target_soldier() const {
    return TargetAIComponent.get();
}

// Also raises hitTaken_, which writing the attackedTime field directly would not do.
void AI::set_attacked_time(float t) {
    attackedTime = t;
    hitTaken_ = true;
}

framework::SoldierSpawner* AI::spawner() const {
    return NPCSpawnerComponent.get();
}

void AI::set_spawner(framework::SoldierSpawner* s) {
    NPCSpawnerComponent = s;
}

engine::NavMeshAgent* AI::nav_agent() const {
    return agent.get();
}

// The strings are the names scene data refers to, so a renamed member should keep its string.
// Scene values of attackRangeAmt, timeout, searchMask, myTransform and agent are replaced in
// on_enable(), and target is replaced on each update.
void AI::register_type(engine::TypeRegistry& types) {
    types.add<AI>("AI")
        .field("spawned", &AI::spawned)
        .field("playerObj", &AI::playerObj)
        .field("NPCMgrObj", &AI::NPCMgrObj)
        .field("weaponObj", &AI::weaponObj)
        .field("FPSWalker", &AI::FPSWalker)
        .field("TargetCharacterDamageComponent", &AI::TargetCharacterDamageComponent)
        .field("NPCSpawnerComponent", &AI::NPCSpawnerComponent)
        .field("NPCRegistryComponent", &AI::NPCRegistryComponent)
        .field("TargetAIComponent", &AI::TargetAIComponent)
        .field("agent", &AI::agent)
        .field("useStateAnimator", &AI::useStateAnimator)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("walkAnimSpeed", &AI::walkAnimSpeed)
        .field("runAnimSpeed", &AI::runAnimSpeed)
        .field("factionNum", &AI::factionNum)
        .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .field("playerAttacked", &AI::playerAttacked)
        .field("attackedTime", &AI::attackedTime)
        .field("myTransform", &AI::myTransform)
        .field("huntPlayer", &AI::huntPlayer)
        .field("patrolOnce", &AI::patrolOnce)
        .field("walkOnPatrol", &AI::walkOnPatrol)
        .field("waypointGroup", &AI::waypointGroup)
        .field("firstWaypoint", &AI::firstWaypoint)
        .field("footSteps", &AI::footSteps)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("shotDuration", &AI::shotDuration)
        .field("shootAnimSpeed", &AI::shootAnimSpeed)
        .field("attackRangeAmt", &AI::attackRangeAmt)
        .field("sneakRangeMod", &AI::sneakRangeMod)
        .field("delayShootTime", &AI::delayShootTime)
        .field("eyeHeight", &AI::eyeHeight)
        .field("drawDebugGizmos", &AI::drawDebugGizmos)
        .field("target", &AI::target)
        .field("targetCol", &AI::targetCol)
        .field("targetRadius", &AI::targetRadius)
        .field("targetEyeHeight", &AI::targetEyeHeight)
        .field("lastVisibleTargetPosition", &AI::lastVisibleTargetPosition)
        .field("timeout", &AI::timeout)
        .field("heardPlayer", &AI::heardPlayer)
        .field("damaged", &AI::damaged)
        .field("searchMask", &AI::searchMask);
}

}  // namespace kw::soldiers

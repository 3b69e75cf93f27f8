#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/framework/soldier_link.hpp"
#include "state/scene_layers.hpp"

namespace kw::engine {
class Animation;
class Animator;
class AudioSourceComponent;
class CapsuleCollider;
class Collider;
class GameObject;
class NavMeshAgent;
}  // namespace kw::engine

namespace kw::framework {
class CharacterDamage;
class FPSWalker;
class SoldierWeapon;
class SoldierRegistry;
class SoldierSpawner;
class WaypointGroup;
class WeaponBehavior;
class WeaponInventory;
}  // namespace kw::framework

namespace kw::soldiers {

// What a soldier is doing, for the perception overlay.
enum class Behaviour { Spawning, Idle, Watch, Patrol, Attack };
const char* behaviour_name(Behaviour b);

// The agent of one soldier (scene type "AI"): start-up, registration, spawning, movement
// and footsteps, the per-frame target refresh, perception and the watch, patrol and attack
// routines. Times are game seconds, distances metres, angles degrees.
//
// References that outlive a frame are Refs: a destroyed target, waypoint or registry reads null.
class AI : public engine::Component, public framework::SoldierLink {
public:
    // Scene fields (settable per soldier).
    bool spawned = false;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> NPCMgrObj;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<framework::FPSWalker> FPSWalker;
    engine::Ref<framework::CharacterDamage> TargetCharacterDamageComponent;
    engine::Ref<framework::SoldierSpawner> NPCSpawnerComponent;
    engine::Ref<framework::SoldierRegistry> NPCRegistryComponent;
    engine::Ref<AI> TargetAIComponent;
    engine::Ref<engine::NavMeshAgent> agent;
    bool useStateAnimator = false;
    engine::Ref<engine::GameObject> objectWithAnims;
    float randomSpawnChance = 1.0f;
    float runSpeed = 6.0f;
    float walkSpeed = 1.0f;
    float walkAnimSpeed = 1.0f;
    float runAnimSpeed = 1.0f;
    int factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = 0.0f;
    engine::Ref<engine::GameObject> myTransform;
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    engine::Ref<framework::WaypointGroup> waypointGroup;
    int firstWaypoint = 1;
    std::vector<std::string> footSteps;  // clip names
    float walkStepTime = 1.0f;
    float runStepTime = 1.0f;
    float shootRange = 15.0f;
    float attackRange = 30.0f;
    float listenRange = 30.0f;
    float shotDuration = 0.0f;
    float shootAnimSpeed = 1.0f;
    float attackRangeAmt = 30.0f;
    float sneakRangeMod = 0.4f;
    float delayShootTime = 0.35f;
    float eyeHeight = 0.4f;
    bool drawDebugGizmos = false;
    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Collider> targetCol;
    float targetRadius = 0.0f;
    float targetEyeHeight = 0.0f;
    glm::vec3 lastVisibleTargetPosition{0.0f};
    float timeout = 0.0f;
    bool heardPlayer = false;
    bool damaged = false;
    std::uint32_t searchMask = 0;

    // Set by code only (no scene fields); public for the overlay and for tests.
    engine::Ref<engine::GameObject> playerTransform;
    engine::Ref<framework::SoldierWeapon> NPCAttackComponent;
    engine::Ref<engine::Component> PlayerWeaponsComponent;  // the player's WeaponInventory
    engine::Ref<framework::WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::Animation> AnimationComponent;
    engine::Ref<engine::Animator> AnimatorComponent;
    float animSpeed = 0.0f;
    float speedAmt = 1.0f;
    float rotationSpeed = 5.0f;
    engine::Ref<engine::GameObject> curWayPoint;
    bool countBackwards = false;
    float pickNextWaypointDistance = 2.0f;
    glm::vec3 startPosition{0.0f};
    engine::Ref<engine::AudioSourceComponent> footStepsFx;
    float stepInterval = 0.0f;
    float stepTime = 0.0f;
    float shootAngle = 3.0f;
    float attackTime = -16.0f;
    bool attackFinished = true;
    bool turning = false;
    float targetDistance = 0.0f;
    glm::vec3 targetDirection{0.0f};
    std::vector<engine::RaycastHit> hits;  // valid in the frame of the sight test only
    bool sightBlocked = false;
    bool pursueTarget = false;
    bool damagedState = false;
    Behaviour behaviour = Behaviour::Spawning;

    // Layers the sight test casts against; soldiers' heads are not among them, as an eye sits
    // inside its own head.
    static constexpr std::uint32_t kSearchMask =
        engine::layer_mask(state::layers::kScenery, state::layers::kCover, state::layers::kSoldier,
                           state::layers::kPlayer, state::layers::kLean);
    // How far the spawn decision looks for the mesh under a soldier placed off it.
    static constexpr float kMeshSearchRadius = 2.0f;

    // Animation and footstep cadence for `speed` (does not move the agent).
    void SetSpeed(float speed);
    // Walks the agent to `position` at speedAmt; ignored while a shot is in progress.
    void MoveTowards(glm::vec3 position);
    // Hearing, the lean-pivot switch and the sight test; true when the target is perceived.
    bool CanSeeTarget();
    // Runs toward the target's current position; `position` is not used.
    void SearchTarget(glm::vec3 position);
    // The next waypoint after entry `curWaypointNumber`, back and forth along the list.
    engine::GameObject* PickNextWaypoint(engine::GameObject* currentWaypoint,
                                         int curWaypointNumber);

    engine::Routine SpawnNPC();
    engine::Routine PlayFootSteps();
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    engine::Routine RotateTowards(glm::vec3 position);

    // Eye point: position + up × eyeHeight.
    glm::vec3 eye_point() const;
    // Target point: aim_point of the target at targetEyeHeight.
    glm::vec3 target_point() const;
    // The point looked at on `target`: its position + its up × eye_height (the player's aim
    // height for the player); the eye point without a target.
    glm::vec3 aim_point(const engine::GameObject* target, float eye_height) const;

    // SoldierLink.
    engine::Component& component() override { return *this; }
    int faction() const override { return factionNum; }
    bool heard_player() const override { return heardPlayer; }
    float sneak_range_mod() const override { return sneakRangeMod; }
    float eye_height() const override { return eyeHeight; }
    void set_target(engine::Transform* t) override;
    engine::Transform* current_target() const override;
    void set_target_soldier(framework::SoldierLink* soldier) override;
    framework::SoldierLink* target_soldier() const override;
    void set_target_eye_height(float h) override { targetEyeHeight = h; }
    float target_eye_height() const override { return targetEyeHeight; }
    void set_last_visible_target_position(glm::vec3 p) override { lastVisibleTargetPosition = p; }
    glm::vec3 last_visible_target_position() const override { return lastVisibleTargetPosition; }
    bool ignore_friendly_fire() const override { return ignoreFriendlyFire; }
    void set_player_attacked(bool a) override { playerAttacked = a; }
    void set_attacked_time(float t) override;
    void set_damaged(bool d) override { damaged = d; }
    bool is_spawned() const override { return spawned; }
    void set_spawned(bool s) override { spawned = s; }
    framework::SoldierSpawner* spawner() const override;
    void set_spawner(framework::SoldierSpawner* s) override;
    engine::NavMeshAgent* nav_agent() const override;

    // Registers the scene type "AI": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;
    void start() override;
    void update() override;
    void on_draw_gizmos() override;

private:
    // What the sight test looks at after hearing and the lean-pivot switch, worked out without
    // changing anything.
    struct SightAim {
        engine::GameObject* target = nullptr;
        float eye_height = 0.0f;
        bool heard = false;                           // a shot heard: perceived without a look
        framework::WeaponBehavior* weapon = nullptr;  // the player's current weapon, when asked
    };
    SightAim sight_aim() const;
    // The sight test's cast at `aim` (which has a target), or none beyond the attack range.
    std::optional<engine::CastQuery> sight_cast(const SightAim& aim) const;
    // The cast the next sight test will make, when one is due in this step or frame: the
    // physics system casts the forecasts of all soldiers in one batch on its query threads.
    std::optional<engine::CastQuery> forecast_sight() const;

    void show_idle();
    void configure_clips();
    void take_player_rig();
    framework::WeaponInventory* player_weapons() const;
    bool place_on_mesh();
    void hand_over();
    void effective_attack_range();
    void point_at_player();
    bool player_hostile() const;
    float player_eye_offset() const;
    void stop_agent();
    float now() const;
    void draw_gizmos();
    void draw_overlay();

    // A hit was recorded: attackedTime starts at 0, which must not read as a hit at time 0.
    bool hitTaken_ = false;
    // Game time of the last sight test; watch and patrol look again a second later.
    float sightTime_ = -1.0e9f;
};

}  // namespace kw::soldiers

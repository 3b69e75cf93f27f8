#include <cmath>
#include <glm/geometric.hpp>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/rig_links.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "soldiers/ai.hpp"

namespace kw::soldiers {

namespace {

// Distance from the player at which the sight test switches to the lean pivot.
constexpr float kLeanSwitchDistance = 2.0f;
// Lean amount below which the player counts as upright.
constexpr float kLeanThreshold = 0.1f;
// Seconds a shot stays audible.
constexpr float kShotAudibleTime = 2.0f;
// Seconds an alerted soldier keeps chasing a shot it only heard.
constexpr float kHeardTimeout = 6.0f;

}  // namespace

bool AI::player_hostile() const {
    return factionNum != 1 || playerAttacked;
}

float AI::player_eye_offset() const {
    const framework::FPSWalker* walker = FPSWalker.get();
    return walker != nullptr ? walker->aim_height() : 0.0f;
}

void AI::point_at_player() {
    target = playerTransform;
    targetEyeHeight = player_eye_offset();
}

bool AI::CanSeeTarget() {
    const glm::vec3 eye = eye_point();
    framework::FPSWalker* walker = FPSWalker.get();
    engine::GameObject* body = playerTransform.get();
    engine::GameObject* pivot = walker != nullptr ? walker->lean_pivot.get() : nullptr;

    if (player_hostile() && body != nullptr) {
        const engine::Transform& b = body->transform();
        const float d = glm::distance(eye, b.position() + b.up() * player_eye_offset());
        if (heardPlayer || huntPlayer) {
            if (huntPlayer)
                point_at_player();
        } else if (d < listenRange && (target.get() == body || !target)) {
            const framework::WeaponInventory* weapons = player_weapons();
            framework::WeaponBehavior* weapon =
                weapons != nullptr ? weapons->current_weapon() : nullptr;
            if (weapon != nullptr) {
                WeaponBehaviorComponent = weapon;
                if (now() < weapon->shoot_start_time + kShotAudibleTime && !weapon->silent_shots) {
                    point_at_player();
                    heardPlayer = true;
                    timeout = now() + kHeardTimeout;
                    return true;
                }
            }
        }
        if (d < attackRangeAmt && walker != nullptr) {
            const float lean = std::fabs(walker->lean_amount);
            if (d > kLeanSwitchDistance && lean > kLeanThreshold && target.get() == body &&
                pivot != nullptr) {
                targetEyeHeight = 0.0f;
                target = pivot;
            }
            if ((d < kLeanSwitchDistance || lean < kLeanThreshold) && pivot != nullptr &&
                target.get() == pivot)
                point_at_player();
        }
    }

    engine::GameObject* t = target.get();
    if (t == nullptr)
        return false;
    const glm::vec3 point = target_point();
    targetDistance = glm::distance(eye, point);
    targetDirection = targetDistance > 0.0f ? (point - eye) / targetDistance : glm::vec3(0.0f);
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        return false;
    }

    auto* physics = engine().system<engine::PhysicsSystem>();
    const float own_radius = capsule ? capsule->radius : 0.0f;
    if (physics == nullptr)
        hits.clear();
    else if (t == body)
        hits = physics->sphere_cast_all(eye, 0.5f * own_radius, targetDirection, targetDistance,
                                        searchMask);
    else if (pivot != nullptr && t == pivot)
        hits = physics->sphere_cast_all(eye, 0.01f * own_radius, targetDirection, targetDistance,
                                        searchMask);
    else
        hits = physics->raycast_all(eye, targetDirection, targetDistance, searchMask);

    sightBlocked = false;
    targetCol = t->get_component<engine::Collider>();
    const engine::Collider* own = capsule.get();
    const engine::Collider* target_collider = targetCol.get();
    const engine::Collider* body_collider =
        body != nullptr ? body->get_component<engine::Collider>() : nullptr;
    const engine::Collider* lean_collider =
        walker != nullptr ? walker->lean_collider.get() : nullptr;
    // A friendly soldier sees the player's own colliders as cover: it never takes him as a
    // target it can see.
    const bool friendly = factionNum == 1 && !playerAttacked;
    for (const engine::RaycastHit& hit : hits) {
        const engine::Collider* c = hit.collider;
        if (c != target_collider && c != own) {
            sightBlocked = true;
            return false;
        }
        if (friendly && c != nullptr && (c == body_collider || c == lean_collider)) {
            sightBlocked = true;
            return false;
        }
    }
    pursueTarget = pivot != nullptr && t == pivot;
    return true;
}

void AI::SearchTarget(glm::vec3 /*position*/) {
    if (!attackFinished)
        return;
    if (engine::GameObject* t = target.get()) {
        if (!huntPlayer) {
            speedAmt = runSpeed;
            MoveTowards(t->transform().position());
        }
    } else {
        timeout = 0.0f;
    }
}

}  // namespace kw::soldiers

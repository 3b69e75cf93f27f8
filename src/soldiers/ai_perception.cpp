/*
 * Decides whether a soldier perceives its target. sight_aim works out what to look at, sight_cast
 * turns that into a physics query, and CanSeeTarget stores the result in the fields, casts and
 * judges the hits. forecast_sight uses the same two const helpers ahead of time, so its query
 * matches the real one as long as nothing moves in between. SearchTarget then sends the soldier
 * after what was perceived.
 */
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
// Seconds between the sight tests of watch and patrol.
constexpr float kSightPeriod = 1.0f;

}  // namespace

// Faction 1 sides with the player until playerAttacked is set; every other faction is hostile from
// the start.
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

// Starts from the current target and replaces it only for a hostile soldier with a player to look
// at. The order matters: the hunt or hearing comes first, because the lean switch below works on
// the target they leave. It has to stay free of side effects, as the forecast calls it too.
AI::SightAim AI::sight_aim() const {
    SightAim aim{target.get(), targetEyeHeight};
    const framework::FPSWalker* walker = FPSWalker.get();
    engine::GameObject* body = playerTransform.get();
    engine::GameObject* pivot = walker != nullptr ? walker->lean_pivot.get() : nullptr;
    if (!player_hostile() || body == nullptr)
        return aim;
    const auto at_player = [&] {
        aim.target = body;
        aim.eye_height = player_eye_offset();
    };
    const engine::Transform& b = body->transform();
    // Measured to the player's eye even when the target is another soldier; hearing and the lean
    // switch both go by this distance.
    const float d = glm::distance(eye_point(), b.position() + b.up() * player_eye_offset());
    if (heardPlayer || huntPlayer) {
        if (huntPlayer)
            at_player();
    } else if (d < listenRange && (aim.target == body || aim.target == nullptr)) {
        // Only a soldier with no target, or with the player's body as its target, listens, so a
        // fight with another soldier is not broken off for a shot.
        const framework::WeaponInventory* weapons = player_weapons();
        framework::WeaponBehavior* weapon =
            weapons != nullptr ? weapons->current_weapon() : nullptr;
        if (weapon != nullptr) {
            aim.weapon = weapon;
            // A shot at time 20 is heard until just before 22. Returning here skips the lean
            // switch, since no look is needed.
            if (now() < weapon->shoot_start_time + kShotAudibleTime && !weapon->silent_shots) {
                at_player();
                aim.heard = true;
                return aim;
            }
        }
    }
    if (d < attackRangeAmt && walker != nullptr) {
        const float lean = std::fabs(walker->lean_amount);
        // Leaning to either side counts. The pivot is itself the point to see, hence the eye
        // height of 0.
        if (d > kLeanSwitchDistance && lean > kLeanThreshold && aim.target == body &&
            pivot != nullptr) {
            aim.eye_height = 0.0f;
            aim.target = pivot;
        }
        // Back to the body once the player is close or upright. Both tests are strict, so at
        // exactly 2 metres with a clear lean the aim stays as it was.
        if ((d < kLeanSwitchDistance || lean < kLeanThreshold) && pivot != nullptr &&
            aim.target == pivot)
            at_player();
    }
    return aim;
}

std::optional<engine::CastQuery> AI::sight_cast(const SightAim& aim) const {
    const glm::vec3 eye = eye_point();
    const glm::vec3 point = aim_point(aim.target, aim.eye_height);
    const float distance = glm::distance(eye, point);
    if (distance > attackRangeAmt)
        return std::nullopt;
    // When eye and point coincide there is no direction, and dividing by the distance would give
    // invalid numbers.
    const glm::vec3 direction = distance > 0.0f ? (point - eye) / distance : glm::vec3(0.0f);
    // The player's body is looked for with a fat line, so that a post or a railing does not
    // hide him; the lean pivot with a thin one, a soldier with a ray.
    const framework::FPSWalker* walker = FPSWalker.get();
    const engine::GameObject* pivot = walker != nullptr ? walker->lean_pivot.get() : nullptr;
    // A capsule radius of 0.4 gives 0.2 for the body and 0.004 for the pivot. Without a capsule
    // every look is a plain ray.
    const float own_radius = capsule ? capsule->radius : 0.0f;
    float radius = 0.0f;
    if (aim.target == playerTransform.get())
        radius = 0.5f * own_radius;
    else if (pivot != nullptr && aim.target == pivot)
        radius = 0.01f * own_radius;
    return engine::CastQuery{eye, direction, distance, radius, searchMask, false};
}

// Gives none where CanSeeTarget would not cast either: a shot heard, no target, or one out of
// range. The tiny tolerance keeps rounding of the clock from missing a look that is just due.
std::optional<engine::CastQuery> AI::forecast_sight() const {
    // The attack looks at every step between its shots; watch and patrol once a second.
    const bool due = behaviour == Behaviour::Attack
                         ? attackFinished
                         : target && now() + 1.0e-6f >= sightTime_ + kSightPeriod;
    if (!due)
        return std::nullopt;
    const SightAim aim = sight_aim();
    if (aim.heard || aim.target == nullptr)
        return std::nullopt;
    return sight_cast(aim);
}

bool AI::CanSeeTarget() {
    // Stamped before any early return, so a look that fails or only hears still starts the
    // one-second wait of the forecast.
    sightTime_ = now();
    const SightAim aim = sight_aim();
    if (aim.weapon != nullptr)
        WeaponBehaviorComponent = aim.weapon;
    if (aim.target != target.get())
        target = aim.target;
    targetEyeHeight = aim.eye_height;
    // Hearing succeeds once: with heardPlayer set, the next call skips it and has to see the
    // target. A shot heard at 40 allows a chase until 46, unless a later look extends it.
    if (aim.heard) {
        heardPlayer = true;
        timeout = now() + kHeardTimeout;
        return true;
    }

    engine::GameObject* t = target.get();
    if (t == nullptr)
        return false;
    const glm::vec3 eye = eye_point();
    const glm::vec3 point = target_point();
    targetDistance = glm::distance(eye, point);
    targetDirection = targetDistance > 0.0f ? (point - eye) / targetDistance : glm::vec3(0.0f);
    const std::optional<engine::CastQuery> cast = sight_cast(aim);
    if (!cast) {
        sightBlocked = true;
        return false;
    }
    auto* physics = engine().system<engine::PhysicsSystem>();
    // With no physics system there is nothing in the way, and the target counts as seen.
    if (physics == nullptr)
        hits.clear();
    else
        hits = physics->cast_all(*cast);

    framework::FPSWalker* walker = FPSWalker.get();
    engine::GameObject* body = playerTransform.get();
    engine::GameObject* pivot = walker != nullptr ? walker->lean_pivot.get() : nullptr;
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
    // One foreign collider anywhere on the line blocks the view, so the order of the hits does not
    // matter. The soldier's own capsule is let through because the line starts at its eye. No hits
    // at all means a clear view, and the line ends at the target point, so what stands well behind
    // it plays no part.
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
    // Set only by a successful look, so after losing sight AttackTarget and RotateTowards go on
    // following what was seen last.
    pursueTarget = pivot != nullptr && t == pivot;
    return true;
}

// Ignored during a shot so that the soldier stands still for it. A hunter is sent by AttackTarget
// itself; without a target the chase deadline is dropped.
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

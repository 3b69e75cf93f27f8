/*
 * Chooses what a soldier does and carries it out as routines that hand over to one another.
 * hand_over starts the hunt, the patrol or the watch; the latter two tick once a second and, once
 * a target is perceived, wait inside AttackTarget until it returns. AttackTarget repeats at the
 * fixed step and starts Shoot and RotateTowards. They work together through fields: speedAmt is
 * the pace MoveTowards uses, attackFinished marks a shot in progress, attackTime holds a soldier
 * still after one, and lastVisibleTargetPosition is the point that turning and aiming share.
 */
#include <glm/geometric.hpp>

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "soldiers/ai.hpp"

namespace kw::soldiers {

namespace {

// Seconds after a hit during which a soldier sees three times as far.
constexpr float kAlertTime = 6.0f;
// Seconds an engaged soldier keeps chasing after it last saw its target.
constexpr float kSightTimeout = 10.0f;
// Seconds after a shot during which watch and patrol leave the soldier where it is.
constexpr float kShotHold = 2.0f;
// Seconds a turn toward the target lasts.
constexpr float kTurnTime = 4.0f;

}  // namespace

// A hit triples the range for six seconds: with attackRange 30, a hit at time 100 gives 90 until
// 106, then 30 again. Watch and patrol refresh it on each tick; AttackTarget does not, so a fight
// keeps the range it began with unless something else changes it. A hunter's range is left alone.
void AI::effective_attack_range() {
    if (huntPlayer)
        return;
    const bool alerted = hitTaken_ && now() < attackedTime + kAlertTime;
    attackRangeAmt = alerted ? 3.0f * attackRange : attackRange;
}

void AI::hand_over() {
    if (huntPlayer) {
        // Any faction other than 1 makes player_hostile true. Without that, sight_aim would not
        // aim at the player and CanSeeTarget would treat his colliders as cover.
        factionNum = 2;
        target = playerTransform;
        targetEyeHeight = player_eye_offset();
        if (engine::GameObject* t = target.get())
            lastVisibleTargetPosition =
                t->transform().position() + t->transform().up() * targetEyeHeight;
        start_routine(AttackTarget(), "AttackTarget");
        speedAmt = runSpeed;
        if (engine::GameObject* t = target.get())
            MoveTowards(t->transform().position());
        return;
    }
    framework::WaypointGroup* group = waypointGroup.get();
    // firstWaypoint counts from 1 and the group's list from 0, so 1 means entry 0.
    engine::Transform* first = group != nullptr ? group->waypoint(firstWaypoint - 1) : nullptr;
    if (first != nullptr) {
        curWayPoint = &first->game_object();
        speedAmt = runSpeed;
        // This becomes the post to fall back to: if the waypoint or the group disappears during
        // the patrol, StandWatch walks the soldier here.
        startPosition = first->position();
        MoveTowards(first->position());
        start_routine(Patrol(), "Patrol");
        return;
    }
    // No group, an empty one, or a first waypoint it does not have: the soldier keeps its post.
    MoveTowards(startPosition);
    start_routine(StandWatch(), "StandWatch");
}

engine::Routine AI::StandWatch() {
    for (;;) {
        behaviour = Behaviour::Watch;
        effective_attack_range();
        // CanSeeTarget runs only when there is a target, and it may change target, heardPlayer and
        // timeout. A player already heard is enough to attack without a look.
        if ((target && CanSeeTarget()) || heardPlayer) {
            behaviour = Behaviour::Attack;
            // The watch is suspended until the attack returns, so the two do not steer the agent
            // at the same time.
            co_await start_routine(AttackTarget(), "AttackTarget");
            behaviour = Behaviour::Watch;
        } else if (framework::SoldierRegistry* registry = NPCRegistryComponent.get()) {
            registry->find_closest_target(game_object(), attackRangeAmt, factionNum);
        }
        // attackTime already includes the two-second hold: after a shot at time 50 it is 52, and
        // the soldier stays put until then. The initial -16 lets a fresh soldier move at once.
        if (attackTime < now()) {
            // The waypoint tolerance doubles as the size of the post: at 2 metres, a soldier 1.5
            // metres off stands idle and one 2.5 metres off walks back.
            if (glm::distance(startPosition, transform().position()) > pickNextWaypointDistance) {
                speedAmt = walkSpeed;
                MoveTowards(startPosition);
            } else {
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                show_idle();
            }
        }
        co_await engine::wait_seconds(1.0);
    }
}

// Each tick checks arrival first, then perception, then movement. Every way out starts StandWatch
// and returns, so startPosition has to name the place to hold by then.
engine::Routine AI::Patrol() {
    for (;;) {
        behaviour = Behaviour::Patrol;
        framework::WaypointGroup* group = waypointGroup.get();
        engine::GameObject* current = curWayPoint.get();
        if (current == nullptr || group == nullptr) {
            start_routine(StandWatch(), "StandWatch");
            co_return;
        }
        const glm::vec3 wp = current->transform().position();
        const float d = glm::distance(wp, transform().position());
        const int n = group->index_of(&current->transform());
        const int count = group->count();
        // With four waypoints the last is entry 3. Until the soldier is within reach of it, this
        // branch does nothing and the rest of the tick keeps it moving; no next waypoint is
        // picked.
        if (patrolOnce && n == count - 1) {
            if (d < pickNextWaypointDistance) {
                speedAmt = 0.0f;
                startPosition = wp;
                start_routine(StandWatch(), "StandWatch");
                co_return;
            }
        } else if (d < pickNextWaypointDistance) {
            // A single waypoint has to be caught here, because PickNextWaypoint would step from
            // entry 0 to -1.
            if (count == 1) {
                speedAmt = 0.0f;
                startPosition = wp;
                start_routine(StandWatch(), "StandWatch");
                co_return;
            }
            curWayPoint = PickNextWaypoint(current, n);
            // From the first waypoint reached, a spawned soldier walks, even if the scene had it
            // run.
            if (spawned)
                walkOnPatrol = true;
        }
        effective_attack_range();
        if ((target && CanSeeTarget()) || heardPlayer) {
            behaviour = Behaviour::Attack;
            co_await start_routine(AttackTarget(), "AttackTarget");
            // The attack ends only when its target is gone: hold here.
            start_routine(StandWatch(), "StandWatch");
            // AttackTarget has set startPosition to where the fight ended, so the new watch holds
            // that spot instead of returning to the route.
            co_return;
        }
        if (framework::SoldierRegistry* registry = NPCRegistryComponent.get())
            registry->find_closest_target(game_object(), attackRangeAmt, factionNum);
        if (attackTime < now()) {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            MoveTowards(wp);
        }
        co_await engine::wait_seconds(1.0);
    }
}

// Goes by the index alone and turns round at both ends: with three waypoints the entries run 0, 1,
// 2, 1, 0, 1. countBackwards carries the direction between calls. The list needs at least two
// entries.
engine::GameObject* AI::PickNextWaypoint(engine::GameObject* /*currentWaypoint*/,
                                         int curWaypointNumber) {
    framework::WaypointGroup* group = waypointGroup.get();
    if (group == nullptr)
        return nullptr;
    const int n = curWaypointNumber;
    int next = 0;
    if (countBackwards) {
        if (n != 0) {
            next = n - 1;
        } else {
            next = 1;
            countBackwards = false;
        }
    } else if (n < group->count() - 1) {
        next = n + 1;
    } else {
        next = n - 1;
        countBackwards = true;
    }
    engine::Transform* t = group->waypoint(next);
    return t != nullptr ? &t->game_object() : nullptr;
}

// Losing sight does not end this routine, only losing the target object does. Each round updates
// the last known point, looks, and then chases, turns, shoots or gives up the chase. After every
// wait the target is read again through its Ref, as it may have been destroyed meanwhile.
engine::Routine AI::AttackTarget() {
    behaviour = Behaviour::Attack;
    for (;;) {
        engine::GameObject* t = target.get();
        if (t == nullptr)
            break;
        const float distance = glm::distance(transform().position(), t->transform().position());
        if (distance > attackRangeAmt && !huntPlayer) {
            speedAmt = walkSpeed;
            co_await engine::next_frame();
        }
        if (huntPlayer && target) {
            speedAmt = runSpeed;
            MoveTowards(target->transform().position());
        }
        if (!target)
            break;
        if (distance > attackRangeAmt && !huntPlayer) {
            speedAmt = walkSpeed;
            co_await engine::next_frame();
            if (!target)
                break;
        }
        framework::FPSWalker* walker = FPSWalker.get();
        engine::GameObject* pivot = walker != nullptr ? walker->lean_pivot.get() : nullptr;
        // pursueTarget comes from the last successful look. If that look found the lean pivot, the
        // soldier keeps following the pivot, otherwise the target's own eye point.
        lastVisibleTargetPosition =
            pursueTarget && pivot != nullptr ? pivot->transform().position() : target_point();
        // A player who was only heard is approached even before he is seen; inside shootRange the
        // look below decides alone.
        if (!huntPlayer && heardPlayer && target == playerTransform && distance > shootRange) {
            speedAmt = runSpeed;
            SearchTarget(lastVisibleTargetPosition);
        }
        if (CanSeeTarget()) {
            // Each successful look moves the deadline: a target last seen at 100 is chased until
            // 110.
            timeout = now() + kSightTimeout;
            if (distance > shootRange) {
                if (!huntPlayer)
                    SearchTarget(lastVisibleTargetPosition);
            } else {
                // A turn runs for four seconds beside this loop and follows the target by itself,
                // so a second one must not start while it lasts.
                if (!turning)
                    start_routine(RotateTowards(lastVisibleTargetPosition), "RotateTowards");
                speedAmt = 0.0f;
                SetSpeed(0.0f);
                if (engine::NavMeshAgent* a = agent.get())
                    a->set_speed(0.0f);
            }
            speedAmt = runSpeed;
            glm::vec3 flat = lastVisibleTargetPosition - eye_point();
            // Only the heading counts, so a target higher or lower can still be shot at. With
            // shootAngle 3, a target 10 metres ahead and 0.5 to the side is 2.9 degrees off and is
            // fired on; at 0.6 it is 3.4 degrees off and the turn has to bring it in first.
            flat.y = 0.0f;
            const float angle = engine::angle_between(transform().forward(), flat);
            if (distance < shootRange && angle < shootAngle) {
                if (attackFinished) {
                    co_await start_routine(Shoot(), "Shoot");
                } else {
                    speedAmt = 0.0f;
                    SetSpeed(0.0f);
                    stop_agent();
                }
            }
        } else if (!huntPlayer && attackFinished) {
            // Past the deadline the soldier stops but keeps its target, so a later look can resume
            // the fight. Clearing heardPlayer also lets sight_aim listen for a new shot, which it
            // skips while the flag is set.
            if (timeout <= now()) {
                speedAmt = 0.0f;
                heardPlayer = false;
                SetSpeed(0.0f);
                stop_agent();
                targetCol = nullptr;
                co_await engine::next_frame();
            } else {
                speedAmt = runSpeed;
                SetSpeed(runSpeed);
                SearchTarget(lastVisibleTargetPosition);
            }
        }
        co_await engine::next_fixed_step();
    }
    // The target is gone (the player's body no longer exists): stand watch where it is.
    heardPlayer = false;
    // heardPlayer has to be down by now, or the watch would start another attack on its next look.
    timeout = 0.0f;
    speedAmt = 0.0f;
    SetSpeed(0.0f);
    stop_agent();
    startPosition = transform().position();
    behaviour = Behaviour::Watch;
    // A hunter's attack was started by hand_over with nobody waiting for it, so it starts its own
    // watch. Otherwise control returns to the StandWatch or Patrol that awaited this routine.
    if (huntPlayer)
        start_routine(StandWatch(), "StandWatch");
}

// attackFinished stays false from the wind-up to the end of the pause; meanwhile SearchTarget and
// MoveTowards do nothing and forecast_sight announces no cast for an attacking soldier.
engine::Routine AI::Shoot() {
    attackFinished = false;
    if (useStateAnimator) {
        if (engine::Animator* a = AnimatorComponent.get())
            a->cross_fade("Attack", 0.1f, -1, 0.0f);
    } else if (engine::Animation* a = AnimationComponent.get()) {
        a->cross_fade("shoot", 0.3f);
    }
    speedAmt = 0.0f;
    SetSpeed(0.0f);
    stop_agent();
    co_await engine::wait_seconds(delayShootTime);

    if (framework::SoldierWeapon* weapon = NPCAttackComponent.get())
        weapon->fire();
    attackTime = now() + kShotHold;
    const float r = engine().random().range(shotDuration, shotDuration + 0.75f);
    // With delayShootTime 0.35, shotDuration 0 and a one-second clip, the pause is 1.35 to 2.1
    // seconds; a state animator adds no clip length, giving 0.35 to 1.1. The random part keeps
    // soldiers from firing in step.
    float pause = delayShootTime + r;
    if (!useStateAnimator) {
        engine::Animation* a = AnimationComponent.get();
        const engine::ClipState* shoot = a != nullptr ? a->state("shoot") : nullptr;
        pause += shoot != nullptr ? shoot->length : 0.0f;
    }
    co_await engine::wait_seconds(pause);
    attackFinished = true;
}

// The point is worked out anew each frame, so the turn follows a moving target. The argument
// counts only when there is neither a pivot to pursue nor a target.
engine::Routine AI::RotateTowards(glm::vec3 position) {
    const float turnTime = now();
    SetSpeed(0.0f);
    stop_agent();
    for (;;) {
        if (now() >= turnTime + kTurnTime) {
            turning = false;
            co_return;
        }
        turning = true;
        glm::vec3 look;
        framework::FPSWalker* walker = FPSWalker.get();
        engine::GameObject* pivot = walker != nullptr ? walker->lean_pivot.get() : nullptr;
        if (pursueTarget) {
            if (pivot != nullptr)
                position = pivot->transform().position();
            look = lastVisibleTargetPosition;
        } else {
            look = target ? target_point() : position;
            lastVisibleTargetPosition = look;
        }
        glm::vec3 d = look - transform().position();
        d.y = 0.0f;
        // A point straight above or below leaves no heading to turn to, so the rotation stays as
        // it is.
        if (glm::length(d) > 1.0e-5f) {
            const glm::quat wanted = engine::look_rotation(d, engine::kUp);
            // At 0.02 seconds a frame and rotationSpeed 5 the factor is 0.4: 30 degrees off
            // becomes 18, then 10.8, fast at first and gentle at the end.
            const float factor = rotationSpeed * engine().time().delta_time * 4.0f;
            const glm::quat turned = engine::slerp(transform().rotation(), wanted, factor);
            const glm::vec3 euler = engine::quat_to_euler(turned);
            // Only the yaw is kept, so the soldier stays upright.
            transform().set_euler_angles({0.0f, euler.y, 0.0f});
        }
        co_await engine::next_frame();
    }
}

}  // namespace kw::soldiers

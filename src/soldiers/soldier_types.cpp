/*
 * Fills the process-wide type registry with two component types, so that scene data can name them
 * and set their members. Each add call ties a scene name to a C++ class, and the chained field
 * calls tie a scene field name to a pointer to one member. Nothing is returned: the effect is what
 * stays in the registry. The strings are the contract with the scene data, while the member
 * pointers are checked by the compiler, so a member can be renamed freely as long as its string
 * stays the same.
 */
#include "soldiers/soldier_types.hpp"

#include "platform/engine/animation/animation.hpp"
#include "platform/engine/animation/animator.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_spawner.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "soldiers/ai.hpp"
#include "soldiers/soldier_pose.hpp"

namespace kw::soldiers {

// Being a free function and no member of either class, it can name public members only; a field
// made private stops this from compiling.
void register_soldier_types() {
    // Bound by reference: a plain auto would ask for a copy, and the types added below would not
    // reach the shared registry.
    auto& types = engine::TypeRegistry::global();
    // The public fields of the agent; the rest is state its code keeps.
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
    // Four angles in degrees, then the five parts they turn. The private members stay out because
    // they are caches that the component fills while running: the animator it looked up and the
    // rotations it last wrote. An angle of 0 is not always a level part: with rifleRaise at 0 the
    // rifle is still pitched by kCarryAngle, 40 degrees.
    types.add<SoldierPose>("SoldierPose")
        .field("lean", &SoldierPose::lean)
        .field("rifleRaise", &SoldierPose::rifleRaise)
        .field("stride", &SoldierPose::stride)
        .field("fall", &SoldierPose::fall)
        .field("torso", &SoldierPose::torso)
        .field("rifle", &SoldierPose::rifle)
        .field("legLeft", &SoldierPose::legLeft)
        .field("legRight", &SoldierPose::legRight)
        .field("body", &SoldierPose::body);
}

}  // namespace kw::soldiers

/*
 * Enters NavMeshAgent into the global type registry, tying its tunable fields and three of its
 * methods to the string names they are reached by.
 */
#include "platform/engine/navigation/navigation_registration.hpp"

#include "platform/engine/core/reflection.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"

namespace kw::engine {

// The strings are independent of the C++ names (stop is exposed as "Stop"), so renaming a member
// in C++ leaves the registered name alone, while changing a string changes what scenes must write.
void register_navigation_types() {
    TypeRegistry::global()
        .add<NavMeshAgent>("NavMeshAgent")
        .field("speed", &NavMeshAgent::speed)
        .field("angular_speed", &NavMeshAgent::angular_speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("stopping_distance", &NavMeshAgent::stopping_distance)
        .field("auto_braking", &NavMeshAgent::auto_braking)
        .field("update_position", &NavMeshAgent::update_position)
        .field("update_rotation", &NavMeshAgent::update_rotation)
        .field("avoid_others", &NavMeshAgent::avoid_others)
        .method("Stop", &NavMeshAgent::stop)
        .method("Resume", &NavMeshAgent::resume)
        .method("ResetPath", &NavMeshAgent::reset_path);
}

}  // namespace kw::engine

/*
 * Offers one indexed view over two sources of patrol points, the explicit list or the object's
 * children. count() and waypoint() choose the source by the same test, and index_of() builds on
 * both.
 */
#include "platform/framework/waypoint_group.hpp"

#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::framework {

engine::Transform* WaypointGroup::waypoint(int i) const {
    if (i < 0 || i >= count())
        return nullptr;
    if (waypoints.empty())
        return transform().child(i);
    // A destroyed entry yields nullptr but keeps its slot, so callers must check the result even
    // for a valid index.
    engine::GameObject* object = waypoints[static_cast<std::size_t>(i)].get();
    return object != nullptr ? &object->transform() : nullptr;
}

int WaypointGroup::count() const {
    return waypoints.empty() ? transform().child_count() : static_cast<int>(waypoints.size());
}

int WaypointGroup::index_of(const engine::Transform* t) const {
    // Without this test a null argument would match the first destroyed entry, whose waypoint() is
    // also null.
    if (t == nullptr)
        return -1;
    for (int i = 0; i < count(); ++i) {
        if (waypoint(i) == t)
            return i;
    }
    return -1;
}

void WaypointGroup::register_type(engine::TypeRegistry& types) {
    types.add<WaypointGroup>("WaypointGroup").field("waypoints", &WaypointGroup::waypoints);
}

}  // namespace kw::framework

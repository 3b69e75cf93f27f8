#pragma once

#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"

namespace kw::engine {
class GameObject;
}

namespace kw::framework {

// An ordered list of patrol points (scene type "WaypointGroup").
class WaypointGroup : public engine::Component {
public:
    // Scene field; when empty, the children of this object in their order are the waypoints.
    std::vector<engine::Ref<engine::GameObject>> waypoints;

    // Transform of waypoint `i` (0-based), or nullptr when out of range or destroyed.
    engine::Transform* waypoint(int i) const;
    // Number of waypoints (destroyed entries still count: indexes stay stable).
    int count() const;
    // Index of the waypoint whose transform is `t`, or -1.
    int index_of(const engine::Transform* t) const;

    // Registers the scene type "WaypointGroup": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);
};

}  // namespace kw::framework

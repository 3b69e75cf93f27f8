#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/core/component.hpp"

namespace kw::menu {

// Flies its object (the menu's camera) round a closed, smooth path through `points` (a
// Catmull-Rom loop, world metres), once every `seconds` of game time since the scene loaded,
// looking at the point `look_ahead` of a loop further on along `targets` (a second loop, the
// same way round: over the middle of a city, so the view stays on it), or along its own path
// `look_down` metres lower when there are no targets (scene type "CameraFlight"). The pose is a
// function of time alone, so a run shows the same flight at the same moment. Fewer than two
// points leave the object where it is.
class CameraFlight : public engine::Component {
public:
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> targets;
    float seconds = 120.0f;
    float look_ahead = 0.1f;
    float look_down = 30.0f;

    // The point `loops` of the way round the path (any real number; whole loops repeat).
    static glm::vec3 point_at(const std::vector<glm::vec3>& points, double loops);

    // Registers the scene type "CameraFlight": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;
    void update() override;
};

}  // namespace kw::menu

/*
 * Moves the object along a closed curve and turns it towards a point further on. Each update
 * derives the whole pose from the time since the level loaded, using point_at for both the
 * position and the point looked at, so no progress is stored and a skipped frame causes no drift.
 */
#include "menu/camera_flight.hpp"

#include <cmath>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/core/transform.hpp"

namespace kw::menu {

glm::vec3 CameraFlight::point_at(const std::vector<glm::vec3>& points, double loops) {
    const auto n = static_cast<long>(points.size());
    if (n == 0)
        return glm::vec3(0.0f);
    // Keeps the fraction of the loop, also for negative values. With 4 points, 1.3 loops gives
    // along = 1.2: segment 1, a fifth of the way from points[1] to points[2].
    const double along = (loops - std::floor(loops)) * static_cast<double>(n);
    // Rounding can bring along up to n itself, for example for a tiny negative loops; the cap
    // keeps i on the last segment.
    const long i = std::min(static_cast<long>(along), n - 1);
    const auto t = static_cast<float>(along - static_cast<double>(i));
    // In C++ the remainder of -1 is negative, so n is added before the second remainder to wrap to
    // the last point.
    const auto at = [&](long k) { return points[static_cast<std::size_t>(((k % n) + n) % n)]; };
    const glm::vec3 p0 = at(i - 1);
    const glm::vec3 p1 = at(i);
    const glm::vec3 p2 = at(i + 1);
    const glm::vec3 p3 = at(i + 2);
    // Catmull-Rom: passes through every point with a tangent from its neighbours.
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
}

// Sets the pose at once, without waiting for the first update.
void CameraFlight::start() {
    update();
}

void CameraFlight::update() {
    if (points.size() < 2 || seconds <= 0.0f)
        return;
    const double loops = engine().time().time_since_level_load() / static_cast<double>(seconds);
    const glm::vec3 eye = point_at(points, loops);
    // With the defaults, 0.1 of a 120 s loop looks 12 s ahead. A single target works as a fixed
    // point to look at.
    const double later = loops + static_cast<double>(look_ahead);
    const glm::vec3 ahead = targets.empty()
                                ? point_at(points, later) - glm::vec3(0.0f, look_down, 0.0f)
                                : point_at(targets, later);
    transform().set_position(eye);
    // When the two points coincide there is no direction to normalise, so the rotation is left as
    // it was.
    if (glm::length(ahead - eye) > 1e-3f)
        transform().set_rotation(engine::look_rotation(glm::normalize(ahead - eye)));
}

void CameraFlight::register_type(engine::TypeRegistry& types) {
    types.add<CameraFlight>("CameraFlight")
        .field("points", &CameraFlight::points)
        .field("targets", &CameraFlight::targets)
        .field("seconds", &CameraFlight::seconds)
        .field("look_ahead", &CameraFlight::look_ahead)
        .field("look_down", &CameraFlight::look_down);
}

}  // namespace kw::menu

#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace kw::engine {
class Random;
}  // namespace kw::engine

namespace kw::autopilot {

// A direction as the view names it, degrees: yaw clockwise seen from above (+Z is 0, +X is 90),
// pitch positive up.
struct Angles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

Angles angles_of(glm::vec3 direction);
// The unit direction of `angles`.
glm::vec3 direction_of(Angles angles);

// The turn from `from` to `to`, yaw taken the short way round (-180..180].
Angles turn_between(Angles from, Angles to);

// The hand on the mouse: turns the view toward a wanted direction the way a person moves a
// mouse, a share of the way each frame, never faster than its top turning speed, with a slight
// tremor. Its output is mouse motion in axis units for the look component.
class Hand {
public:
    // Mouse motion for this frame: `turn` is what is left to turn (degrees), `drift` how far
    // the target moved across the view since the last frame (degrees; the eye follows a moving
    // target), `dt` the frame's real seconds, `degrees_per_unit` how far one unit of mouse
    // motion turns the view now, `max_speed` the top turning speed in degrees per second.
    glm::vec2 move(Angles turn, Angles drift, float dt, float degrees_per_unit, float max_speed,
                   engine::Random& random) const;
};

}  // namespace kw::autopilot

#include "autopilot/hand.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/core/math.hpp"
#include "platform/engine/core/random.hpp"

namespace kw::autopilot {
namespace {

// The share of the remaining turn a hand covers in one frame of 1/60 s.
constexpr float kShare = 0.45f;
// Tremor, as a share of the frame's move, plus a floor in degrees that stays when at rest.
constexpr float kTremorShare = 0.08f;
constexpr float kTremorFloor = 0.002f;

}  // namespace

Angles angles_of(glm::vec3 direction) {
    const glm::vec3 d = glm::normalize(direction);
    return {glm::degrees(std::atan2(d.x, d.z)),
            glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f)))};
}

glm::vec3 direction_of(Angles angles) {
    const float yaw = glm::radians(angles.yaw);
    const float pitch = glm::radians(angles.pitch);
    return {std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
}

Angles turn_between(Angles from, Angles to) {
    return {engine::delta_angle(from.yaw, to.yaw), to.pitch - from.pitch};
}

glm::vec2 Hand::move(Angles turn, Angles drift, float dt, float degrees_per_unit, float max_speed,
                     engine::Random& random) const {
    if (degrees_per_unit <= 0.0f || dt <= 0.0f)
        return {0.0f, 0.0f};
    // The share grows with the frame's length, as a hand moving at its own pace.
    const float share = 1.0f - std::pow(1.0f - kShare, dt * 60.0f);
    glm::vec2 step{turn.yaw * share + drift.yaw, turn.pitch * share + drift.pitch};
    const float limit = max_speed * dt;
    const float length = glm::length(step);
    if (length > limit)
        step *= limit / length;
    const float tremor = glm::length(step) * kTremorShare + kTremorFloor;
    step.x += random.range(-tremor, tremor);
    step.y += random.range(-tremor, tremor);
    return step / degrees_per_unit;
}

}  // namespace kw::autopilot

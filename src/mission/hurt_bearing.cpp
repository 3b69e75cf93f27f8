/*
 * Turns the direction of a hit into a screen angle by flattening the view's right axis and the
 * line to the shooter onto the ground, then measuring between them.
 */
#include "mission/hurt_bearing.hpp"

#include <cmath>
#include <glm/geometric.hpp>

namespace kw::mission {
namespace {

// Below this length a flattened vector has no usable direction, and normalizing it could divide by
// zero.
constexpr float kLevelEpsilon = 1.0e-4f;

}  // namespace

std::optional<float> hurt_bearing(glm::vec3 eye, glm::quat view, glm::vec3 from) {
    glm::vec3 right = view * glm::vec3(1.0f, 0.0f, 0.0f);
    right.y = 0.0f;
    glm::vec3 toward = from - eye;
    toward.y = 0.0f;
    if (glm::length(right) < kLevelEpsilon || glm::length(toward) < kLevelEpsilon)
        return std::nullopt;
    right = glm::normalize(right);
    // Left-handed, Y up: forward is right × up.
    const glm::vec3 forward = glm::cross(right, glm::vec3(0.0f, 1.0f, 0.0f));
    float degrees = glm::degrees(std::atan2(glm::dot(toward, right), glm::dot(toward, forward)));
    if (degrees < 0.0f)
        degrees += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in float, which would break the
    // half-open range.
    return degrees >= 360.0f ? 0.0f : degrees;
}

}  // namespace kw::mission

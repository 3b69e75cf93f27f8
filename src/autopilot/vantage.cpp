#include "autopilot/vantage.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/random.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/framework/player_lookup.hpp"

namespace kw::autopilot {
namespace {

constexpr int kDirections = 12;
constexpr float kDistances[] = {9.0f, 6.0f, 3.5f};
constexpr float kProbeStep = 0.75f;
constexpr float kFloorProbe = 4.0f;
// The floor may rise or fall this much along the way (a kerb, a roof's edge strip).
constexpr float kFloorTolerance = 0.45f;
// Clearance from walls at the end of the walk.
constexpr float kWallMargin = 0.8f;

struct Probe {
    engine::PhysicsSystem& physics;
    const engine::GameObject& body;

    // Nearest hit along a ray that is not the player's own rig.
    std::optional<float> hit(glm::vec3 from, glm::vec3 direction, float length) const {
        for (const engine::RaycastHit& h : physics.raycast_all(from, direction, length)) {
            if (h.game_object != nullptr && !framework::is_within(*h.game_object, body))
                return h.distance;
        }
        return std::nullopt;
    }
    std::optional<float> floor_below(glm::vec3 point) const {
        return hit(point, {0.0f, -1.0f, 0.0f}, kFloorProbe);
    }
};

}  // namespace

std::optional<glm::vec3> next_vantage(engine::Engine& engine, const engine::GameObject& body,
                                      const std::vector<glm::vec3>& visited,
                                      engine::Random& random) {
    auto* physics = engine.system<engine::PhysicsSystem>();
    if (physics == nullptr)
        return std::nullopt;
    const Probe probe{*physics, body};
    const glm::vec3 origin = body.transform().position();
    const auto floor_here = probe.floor_below(origin);
    if (!floor_here)
        return std::nullopt;
    const float turn = random.range(0.0f, 360.0f);
    std::optional<glm::vec3> best;
    float best_score = -1.0f;
    for (int i = 0; i < kDirections; ++i) {
        const float yaw = glm::radians(turn + 360.0f * static_cast<float>(i) / kDirections);
        const glm::vec3 dir{std::sin(yaw), 0.0f, std::cos(yaw)};
        for (float distance : kDistances) {
            const float reach = distance + kWallMargin;
            if (probe.hit(origin + glm::vec3(0, 0.4f, 0), dir, reach) ||
                probe.hit(origin + glm::vec3(0, -0.5f, 0), dir, reach))
                continue;
            bool floor = true;
            for (float along = kProbeStep; along <= distance + 1e-3f && floor;
                 along += kProbeStep) {
                const auto below = probe.floor_below(origin + dir * along);
                floor = below && std::abs(*below - *floor_here) <= kFloorTolerance;
            }
            if (!floor)
                continue;
            const glm::vec3 point = origin + dir * distance;
            float score = std::numeric_limits<float>::max();
            for (const glm::vec3& seen : visited)
                score = std::min(score, glm::distance(seen, point));
            score += random.range(0.0f, 0.5f);
            if (score > best_score) {
                best_score = score;
                best = point;
            }
            break;
        }
    }
    return best;
}

}  // namespace kw::autopilot

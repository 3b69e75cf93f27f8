#include "autopilot/vantage.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/random.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/framework/player_rig.hpp"

namespace kw::autopilot {
namespace {

constexpr int kDirections = 16;
// The farthest walk, and the shortest worth taking, metres.
constexpr float kReach = 14.0f;
constexpr float kShortest = 1.5f;
constexpr float kProbeStep = 0.5f;
constexpr float kFloorProbe = 4.0f;
// The floor may rise or fall this much along the way (a kerb, a roof's edge strip).
constexpr float kFloorTolerance = 0.45f;
// Clearance from a wall, and from where the floor ends, at the end of the walk.
constexpr float kWallMargin = 0.7f;
constexpr float kEdgeMargin = 0.6f;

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
        // As far as the way is open and the floor runs on, short of the wall or the edge.
        const float open =
            std::min({probe.hit(origin + glm::vec3(0, 0.4f, 0), dir, kReach).value_or(kReach),
                      probe.hit(origin + glm::vec3(0, -0.5f, 0), dir, kReach).value_or(kReach)});
        float floor_runs = 0.0f;
        for (float along = kProbeStep; along <= open; along += kProbeStep) {
            const auto below = probe.floor_below(origin + dir * along);
            if (!below || std::abs(*below - *floor_here) > kFloorTolerance)
                break;
            floor_runs = along;
        }
        const float distance = std::min(open - kWallMargin, floor_runs - kEdgeMargin);
        if (distance < kShortest)
            continue;
        const glm::vec3 point = origin + dir * distance;
        float score = std::numeric_limits<float>::max();
        for (const glm::vec3& seen : visited)
            score = std::min(score, glm::distance(seen, point));
        score = std::min(score, kReach) + random.range(0.0f, 1.0f);
        if (score > best_score) {
            best_score = score;
            best = point;
        }
    }
    return best;
}

}  // namespace kw::autopilot

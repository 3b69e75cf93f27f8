#include "platform/engine/navigation/nav_crowd_step.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/navigation/nav_fixtures.hpp"
#include "platform/engine/navigation/nav_mesh_data.hpp"
#include "platform/engine/physics/worker_pool.hpp"

namespace kw::engine {
namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAgents = 160;

struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
using Crowd = std::unique_ptr<dtCrowd, CrowdFree>;

// A 60 m floor with a 4 x 4 grid of 8 m blocks: streets 7 m wide, crossings where agents
// walking every way meet.
NavMesh city() {
    std::vector<NavBox> boxes = {testing::floor_box(60.0f)};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            boxes.push_back(
                testing::crate_box(glm::vec3(-22.5f + 15.0f * i, 2.0f, -22.5f + 15.0f * j),
                                   glm::vec3(4.0f, 2.0f, 4.0f), NavArea::Obstacle));
        }
    }
    return NavMesh::build(boxes, NavSettings{}).mesh;
}

// A street point of the city: on a street line, somewhere along it.
glm::vec3 street_point(unsigned& seed) {
    seed = seed * 1664525u + 1013904223u;
    const float along = static_cast<float>(seed % 5500u) / 100.0f - 27.5f;
    const float line = -30.0f + 15.0f * static_cast<float>(seed / 5500u % 5u);
    return (seed >> 20) % 2 == 0 ? glm::vec3(line + 0.5f, 0.0f, along)
                                 : glm::vec3(along, 0.0f, line + 0.5f);
}

dtCrowdAgentParams params_of(int i) {
    dtCrowdAgentParams p{};
    p.radius = 0.4f + 0.05f * static_cast<float>(i % 4);
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 2.5f + 0.25f * static_cast<float>(i % 5);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    // Every mix of the crowd's options: some agents do not avoid, some only keep apart.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (i % 7 != 0)
        p.updateFlags |= DT_CROWD_SEPARATION;
    if (i % 3 != 0)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (i % 11 == 0)
        p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_ANTICIPATE_TURNS);
    p.obstacleAvoidanceType = static_cast<unsigned char>(i % 2);
    return p;
}

Crowd make_crowd(const NavMeshData& mesh) {
    Crowd crowd(dtAllocCrowd());
    crowd->init(kAgents, 2.0f, mesh.mesh.get());
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDepth = 3;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    avoidance.adaptiveRings = 1;
    crowd->setObstacleAvoidanceParams(1, &avoidance);
    unsigned seed = 7;
    for (int i = 0; i < kAgents; ++i) {
        const glm::vec3 start = street_point(seed);
        const dtCrowdAgentParams params = params_of(i);
        crowd->addAgent(&start.x, &params);
    }
    return crowd;
}

void request(dtCrowd& crowd, const NavMeshData& mesh, int i, glm::vec3 target) {
    dtPolyRef ref = 0;
    float point[3];
    mesh.query->findNearestPoly(&target.x, crowd.getQueryHalfExtents(), crowd.getFilter(0), &ref,
                                point);
    crowd.requestMoveTarget(i, ref, point);
}

// What the crowd's owner does between steps, the same for both crowds: new destinations,
// agents told to walk by velocity, stopped, removed and added back.
void direct(dtCrowd& crowd, const NavMeshData& mesh, int frame, unsigned& seed) {
    if (frame == 0) {
        for (int i = 0; i < kAgents; ++i)
            request(crowd, mesh, i, street_point(seed));
    }
    if (frame % 45 == 0) {
        for (int i = frame % 13; i < kAgents; i += 13)
            request(crowd, mesh, i, street_point(seed));
    }
    if (frame == 100) {
        const float sideways[3] = {1.5f, 0.0f, 0.5f};
        crowd.requestMoveVelocity(5, sideways);
        crowd.resetMoveTarget(6);
        dtCrowdAgentParams stopped = crowd.getAgent(8)->params;
        stopped.maxSpeed = 0.0f;
        crowd.updateAgentParameters(8, &stopped);
    }
    if (frame == 200)
        crowd.removeAgent(9);
    if (frame == 260) {
        const glm::vec3 back = street_point(seed);
        const dtCrowdAgentParams params = params_of(9);
        crowd.addAgent(&back.x, &params);
        request(crowd, mesh, 9, street_point(seed));
    }
}

// The first agent field in which the two crowds differ in any bit, or empty.
std::string difference(dtCrowd& a, dtCrowd& b) {
    for (int i = 0; i < kAgents; ++i) {
        const dtCrowdAgent& x = *a.getAgent(i);
        const dtCrowdAgent& y = *b.getAgent(i);
        const auto same = [](const float* p, const float* q) {
            return std::memcmp(p, q, 3 * sizeof(float)) == 0;
        };
        const std::string who = "agent " + std::to_string(i) + ": ";
        if (x.active != y.active || x.state != y.state || x.targetState != y.targetState)
            return who + "state";
        if (!x.active)
            continue;
        if (!same(x.npos, y.npos) || !same(x.vel, y.vel) || !same(x.dvel, y.dvel) ||
            !same(x.nvel, y.nvel))
            return who + "motion";
        if (x.corridor.getPathCount() != y.corridor.getPathCount() ||
            std::memcmp(x.corridor.getPath(), y.corridor.getPath(),
                        sizeof(dtPolyRef) * static_cast<std::size_t>(x.corridor.getPathCount())) !=
                0)
            return who + "corridor";
        if (x.nneis != y.nneis || x.ncorners != y.ncorners)
            return who + "neighbours or corners";
    }
    return {};
}

// Detour's own update against the split one, stepped side by side with the same orders; the
// crowd is busy enough to use every part of the update (long paths through the path queue,
// replans, topology optimisation, neighbours, both sampling levels, pushing apart).
TEST(NavCrowdStep, MovesTheCrowdBitForBitAsDetoursUpdateOnAnyNumberOfThreads) {
    const NavMesh mesh = city();
    ASSERT_FALSE(mesh.empty());
    const NavMeshData& data = *NavMeshAccess::data(mesh);
    for (const unsigned workers : {0u, 1u, 7u}) {
        SCOPED_TRACE("threads beside the caller: " + std::to_string(workers));
        Crowd reference = make_crowd(data);
        Crowd split = make_crowd(data);
        NavCrowdStep step(*data.mesh, kAgents, 2.0f);
        const auto pool = workers == 0 ? nullptr : std::make_unique<WorkerPool>(workers);
        unsigned seed_a = 99;
        unsigned seed_b = 99;
        int valid_paths = 0;
        for (int frame = 0; frame < 600; ++frame) {
            direct(*reference, data, frame, seed_a);
            direct(*split, data, frame, seed_b);
            reference->update(kStep, nullptr);
            step.update(*split, kStep, pool.get(), workers);
            const std::string diff = difference(*reference, *split);
            ASSERT_TRUE(diff.empty()) << "frame " << frame << ", " << diff;
        }
        for (int i = 0; i < kAgents; ++i)
            valid_paths += split->getAgent(i)->targetState == DT_CROWDAGENT_TARGET_VALID;
        EXPECT_GT(valid_paths, kAgents / 2) << "the crowd walks";
    }
}

}  // namespace
}  // namespace kw::engine

//
// Copyright (c) 2009-2010 Mikko Mononen memon@inside.org
//
// This software is provided 'as-is', without any express or implied
// warranty.  In no event will the authors be held liable for any damages
// arising from the use of this software.
// Permission is granted to anyone to use this software for any purpose,
// including commercial applications, and to alter it and redistribute it
// freely, subject to the following restrictions:
// 1. The origin of this software must not be misrepresented; you must not
//    claim that you wrote the original software. If you use this software
//    in a product, an acknowledgment in the product documentation would be
//    appreciated but is not required.
// 2. Altered source versions must be plainly marked as such, and must not be
//    misrepresented as being the original software.
// 3. This notice may not be removed or altered from any source distribution.
//
// Altered source version, not the original software: derived from DetourCrowd.h and
// DetourCrowd.cpp of Recast & Detour, with dtCrowd::update split into passes over the agents
// that run on a pool of threads.
//

#pragma once

#include <DetourCrowd.h>

#include <memory>
#include <vector>

namespace kw::engine {

class WorkerPool;

// dtCrowd::update split into passes so that the per-agent ones run on a worker pool. Each pass
// takes what it reads from state no agent writes during it and writes only the agent it works
// on, in the order and with the arithmetic of Detour's update, so the crowd moves exactly as
// dtCrowd::update moves it, for any number of threads. The shared steps (path requests, the
// one topology optimisation of a step, the neighbour grid, integration and the collision
// passes) stay on the calling thread. Our meshes hold no off-mesh links (the builder makes
// none and the file reader refuses them), so the off-mesh animation of Detour's update is left
// out. The crowd's own path queue goes unused: this step keeps its own.
class NavCrowdStep {
public:
    // The sizes dtCrowd::init gives its own queries and grid.
    NavCrowdStep(dtNavMesh& mesh, int max_agents, float max_agent_radius);
    ~NavCrowdStep();
    NavCrowdStep(const NavCrowdStep&) = delete;
    NavCrowdStep& operator=(const NavCrowdStep&) = delete;

    // Advances the crowd by dt seconds (> 0), waking up to `helpers` of the pool's threads;
    // pool may be null (everything on this thread).
    void update(dtCrowd& crowd, float dt, WorkerPool* pool, unsigned helpers);

private:
    struct Lane;
    Lane& lane(unsigned thread);
    template <typename Pass>
    void each_agent(WorkerPool* pool, unsigned helpers, const Pass& pass);
    void check_paths(dtCrowd& crowd, dtCrowdAgent& agent, Lane& lane, float dt) const;
    void update_move_requests(dtCrowd& crowd);
    void optimize_topology(dtCrowd& crowd, float dt);
    void steer(dtCrowd& crowd, dtCrowdAgent& agent, Lane& lane) const;
    void avoid(dtCrowd& crowd, dtCrowdAgent& agent, Lane& lane) const;
    void resolve_collisions(dtCrowd& crowd) const;

    dtNavMesh* mesh_;
    std::unique_ptr<dtProximityGrid, void (*)(dtProximityGrid*)> grid_;
    dtPathQueue path_queue_;
    std::vector<dtPolyRef> path_result_;
    std::vector<std::unique_ptr<Lane>> lanes_;  // scratch of each thread, 0 the caller's
    std::vector<dtCrowdAgent*> active_;
};

}  // namespace kw::engine

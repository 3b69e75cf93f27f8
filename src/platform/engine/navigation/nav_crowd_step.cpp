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

#include "platform/engine/navigation/nav_crowd_step.hpp"

#include <DetourCommon.h>
#include <DetourMath.h>

#include <cstring>

#include "platform/engine/physics/worker_pool.hpp"

namespace kw::engine {
namespace {

// Detour's own sizes and limits (DetourCrowd.cpp).
constexpr int kMaxItersPerUpdate = 100;
// Node pool for the full searches of the path queue; the quick searches in each lane make do with
// kMaxCommonNodes.
constexpr int kMaxPathQueueNodes = 4096;
constexpr int kMaxCommonNodes = 512;
// Longest path in polygons. The queue, path_result_ and the splice in update_move_requests all
// rely on this one limit, so the buffer and the writes into it agree only while they share it.
constexpr int kMaxPathResult = 256;
// Most agents handed to the path queue in one step; the others stay in the waiting state and
// compete again on the next one.
constexpr int kPathMaxAgents = 8;
// Search steps for the quick first stretch, spent on each requesting agent in the same update. A
// higher value gives better first stretches but costs more in a step where many agents ask at
// once.
constexpr int kMaxRequestIters = 20;
constexpr int kMaxRequestPath = 32;
// Polygons ahead that check_paths tests for validity, and also the remaining path length below
// which an unfinished path is planned again.
constexpr int kCheckLookahead = 10;
// Seconds since the last planning result before a path that ends short of its target may be
// replanned.
constexpr float kTargetReplanDelay = 1.0f;
constexpr float kOptimizeTopologyAfter = 0.5f;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;

// Agents a chunk of a pass holds: a few tens of microseconds of work, so that a preempted
// helper holds up little.
constexpr std::size_t kAgentsPerChunk = 16;

// True for a failed target too, so such an agent keeps its corridor and check_paths can still ask
// for a new path. An agent steered by a plain velocity has no path to follow.
bool following_path(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE &&
           ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Turns the velocity toward nvel by at most maxAcceleration * dt, then moves by the result. From
// rest toward 3.5 m/s with a limit of 8 and dt 0.05, the change is cut from 3.5 to 0.4, so the
// agent moves 0.02 m. The position may leave the mesh here; the last pass of update() brings it
// back.
void integrate(dtCrowdAgent& ag, float dt) {
    const float max_delta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > max_delta)
        dtVscale(dv, dv, max_delta / ds);
    dtVadd(ag.vel, ag.vel, dv);
    if (dtVlen(ag.vel) > 0.0001f)
        dtVmad(ag.npos, ag.npos, ag.vel, dt);
    else
        dtVset(ag.vel, 0, 0, 0);
}

// Ground distance to the end of the path, capped at range. Without corners, or when the last known
// corner is not the path's end, the goal counts as out of range and steer() does not slow down.
float distance_to_goal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners)
        return range;
    if ((ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
        return range;
    return dtMin(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

// Aims at the first corner but leans away from the second, so the turn is taken wide. From the
// origin with corners at x 4, z 0 and x 4, z 4, dir1 is about (0.71, 0.71) and len0 is 4, giving
// (2.59, -1.41) before normalizing: the agent swings out before turning in.
void smooth_steer_direction(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    // With a single corner both points are the same one, and the result still points straight at
    // it, at half length before normalizing.
    const float* p1 = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
    float dir0[3];
    float dir1[3];
    dtVsub(dir0, p0, ag.npos);
    dtVsub(dir1, p1, ag.npos);
    dir0[1] = 0;
    dir1[1] = 0;
    const float len0 = dtVlen(dir0);
    const float len1 = dtVlen(dir1);
    // A second corner right under the agent has no direction to scale; the check avoids a division
    // by zero.
    if (len1 > 0.001f)
        dtVscale(dir1, dir1, 1.0f / len1);
    dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

// Heads directly for the first corner. Height is dropped because the agent is steered in the
// ground plane and the corridor sets its height afterwards.
void straight_steer_direction(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Inserts a neighbour into the list kept sorted by distance, dropping the farthest when full.
int add_neighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int max_neis) {
    dtCrowdNeighbour* nei = nullptr;
    if (!nneis) {
        nei = &neis[nneis];
    } else if (dist >= neis[nneis - 1].dist) {
        // Full, and no nearer than the farthest one kept: the list stays as it is.
        if (nneis >= max_neis)
            return nneis;
        nei = &neis[nneis];
    } else {
        int i = 0;
        for (; i < nneis; ++i)
            if (dist <= neis[i].dist)
                break;
        const int tgt = i + 1;
        // Limits the shift to what fits. With distances 1, 4, 9, room for 3 and a new 2, i is 1
        // and tgt is 2, so one entry moves: 4 overwrites 9 and the list becomes 1, 2, 4.
        const int n = dtMin(nneis - i, max_neis - tgt);
        if (n > 0)
            std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * n);
        nei = &neis[i];
    }
    *nei = dtCrowdNeighbour{idx, dist};
    return dtMin(nneis + 1, max_neis);
}

// Agents (indices into `agents`) within range of pos, nearest first.
int find_neighbours(const float* pos, float height, float range, const dtCrowdAgent* skip,
                    dtCrowdNeighbour* result, int max_result, dtCrowdAgent* const* agents,
                    const dtProximityGrid& grid) {
    constexpr int kMaxIds = 32;
    unsigned short ids[kMaxIds];
    // The grid answers by cells, so this gives candidates only; the exact tests follow. At most
    // kMaxIds of them are looked at, in the grid's order and not by distance.
    const int nids = grid.queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range,
                                     ids, kMaxIds);
    int n = 0;
    for (int i = 0; i < nids; ++i) {
        const dtCrowdAgent* ag = agents[ids[i]];
        if (ag == skip)
            continue;
        float diff[3];
        dtVsub(diff, pos, ag->npos);
        // Agents on different floors do not affect each other: two agents 2 m tall are neighbours
        // only while their heights differ by less than 2 m.
        if (dtMathFabsf(diff[1]) >= (height + ag->params.height) / 2.0f)
            continue;
        diff[1] = 0;
        // Squared distances order the same way as real ones, so the list is sorted by them and
        // dist in each neighbour holds the square.
        const float dist_sqr = dtVlenSqr(diff);
        if (dist_sqr > dtSqr(range))
            continue;
        n = add_neighbour(ids[i], dist_sqr, result, n, max_result);
    }
    return n;
}

// Keeps the (at most max) agents with the highest key, highest first; ties keep the earlier.
template <typename Key>
int add_by_key(dtCrowdAgent* agent, dtCrowdAgent** queue, int n, int max, Key key) {
    // Default slot for an empty queue or for a key no higher than the last one; the search below
    // replaces it when the agent belongs further up.
    int slot = n;
    if (n && key(*agent) <= key(*queue[n - 1])) {
        if (n >= max)
            return n;
    } else if (n) {
        int i = 0;
        for (; i < n; ++i)
            if (key(*agent) >= key(*queue[i]))
                break;
        const int tgt = i + 1;
        // Same bounded shift as in add_neighbour: when the queue is full, the last entry is
        // overwritten. With max 1 nothing moves and the new agent simply replaces the old one.
        const int moved = dtMin(n - i, max - tgt);
        if (moved > 0)
            std::memmove(&queue[tgt], &queue[i], sizeof(dtCrowdAgent*) * moved);
        slot = i;
    }
    queue[slot] = agent;
    return dtMin(n + 1, max);
}

// Forgets any queued request, so its late answer is not picked up for this agent, and sends it
// back through update_move_requests. targetReplan makes the quick search there build on the
// current path. Without a target polygon there is nothing to search for, hence the failed state.
void request_replan(dtCrowdAgent& ag) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = true;
    ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

}  // namespace

// Scratch objects for one thread. Both queries keep working state between calls, so two threads
// must not share one; the serial steps use lane 0.
struct NavCrowdStep::Lane {
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery};
    std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> avoidance{
        dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery};
};

NavCrowdStep::NavCrowdStep(dtNavMesh& mesh, int max_agents, float max_agent_radius)
    : mesh_(&mesh),
      grid_(dtAllocProximityGrid(), dtFreeProximityGrid),
      path_result_(kMaxPathResult) {
    // Cells are three times the largest radius wide, so an agent's square, two radii wide, touches
    // at most two cells per axis. That makes four grid entries per agent, which is where the pool
    // size comes from. With a 2 m radius the cells are 6 m.
    grid_->init(max_agents * 4, max_agent_radius * 3);
    path_queue_.init(kMaxPathResult, kMaxPathQueueNodes, &mesh);
    active_.reserve(static_cast<std::size_t>(max_agents));
}

NavCrowdStep::~NavCrowdStep() = default;

NavCrowdStep::Lane& NavCrowdStep::lane(unsigned thread) {
    return *lanes_[thread];
}

// Runs pass on the walking agents, in chunks across the pool or inline on lane 0. Since chunks run
// in any order and at the same time, a pass may write only to its own agent and its lane, and may
// read of the others only what no agent writes during that pass.
template <typename Pass>
void NavCrowdStep::each_agent(WorkerPool* pool, unsigned helpers, const Pass& pass) {
    const auto run = [&](std::size_t begin, std::size_t end, unsigned thread) {
        Lane& scratch = lane(thread);
        for (std::size_t i = begin; i < end; ++i) {
            if (active_[i]->state == DT_CROWDAGENT_STATE_WALKING)
                pass(*active_[i], scratch);
        }
    };
    if (pool == nullptr)
        run(0, active_.size(), 0);
    else
        pool->run(active_.size(), kAgentsPerChunk, helpers, run);
}

// Advances the crowd one step. Passes over single agents run in parallel, while planning, the grid
// and collisions run on the calling thread because they share the path queue, the result buffer or
// other agents' positions. The order matters: paths are checked before planning, the grid is built
// before steer() looks up neighbours, and velocities are chosen before anyone moves.
void NavCrowdStep::update(dtCrowd& crowd, float dt, WorkerPool* pool, unsigned helpers) {
    const unsigned threads = pool == nullptr ? 1 : pool->workers() + 1;
    // Lanes are made once and kept, so the allocations happen only when a pool with more threads
    // than before comes along. Even without a pool there is one, which the serial steps need.
    while (lanes_.size() < threads) {
        auto scratch = std::make_unique<Lane>();
        scratch->query->init(mesh_, kMaxCommonNodes);
        scratch->avoidance->init(6, 8);
        lanes_.push_back(std::move(scratch));
    }
    // Detour keeps the agents in one array; asking for each by index costs a call apiece, and
    // most of a large crowd's slots are empty.
    active_.clear();
    const int count = crowd.getAgentCount();
    dtCrowdAgent* agents = count > 0 ? crowd.getEditableAgent(0) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (agents[i].active)
            active_.push_back(&agents[i]);
    }

    each_agent(pool, helpers,
               [&](dtCrowdAgent& ag, Lane& scratch) { check_paths(crowd, ag, scratch, dt); });
    update_move_requests(crowd);
    optimize_topology(crowd, dt);
    grid_->clear();
    // Grid items are positions in active_, not crowd slots; steer() translates them. Agents off
    // the mesh are entered too, so the walking ones still steer around them.
    for (std::size_t i = 0; i < active_.size(); ++i) {
        const float* p = active_[i]->npos;
        const float r = active_[i]->params.radius;
        grid_->addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
    // Each pass reads the others' positions, velocities and desired velocities as the one
    // before left them.
    each_agent(pool, helpers, [&](dtCrowdAgent& ag, Lane& scratch) { steer(crowd, ag, scratch); });
    // Separate from steering because sampling reads the neighbours' dvel, which must be final for
    // all of them first.
    each_agent(pool, helpers, [&](dtCrowdAgent& ag, Lane& scratch) { avoid(crowd, ag, scratch); });
    // Kept out of avoid(), which reads the neighbours' vel: moving agents there would make the
    // outcome depend on the order of the threads.
    for (dtCrowdAgent* ag : active_) {
        if (ag->state == DT_CROWDAGENT_STATE_WALKING)
            integrate(*ag, dt);
    }
    resolve_collisions(crowd);
    each_agent(pool, helpers, [&](dtCrowdAgent& ag, Lane& scratch) {
        const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
        // Movement and collision pushes ignore walls. The corridor walks from its old position
        // toward the new one along the mesh, and the point it reaches becomes the agent's
        // position.
        ag.corridor.movePosition(ag.npos, scratch.query.get(), filter);
        dtVcopy(ag.npos, ag.corridor.getPos());
        if (!following_path(ag)) {
            // Without a path the corridor shrinks to the polygon underfoot, so no trail of passed
            // polygons builds up as the agent drifts or is pushed.
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
            ag.partial = false;
        }
    });
}

// Makes sure the agent and its target still stand on polygons the filter accepts, and asks for a
// new path when they do not or when the path ahead is broken. It only marks the agent; the search
// itself happens in update_move_requests.
void NavCrowdStep::check_paths(dtCrowd& crowd, dtCrowdAgent& ag, Lane& scratch, float dt) const {
    dtNavMeshQuery* query = scratch.query.get();
    const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
    ag.targetReplanTime += dt;
    bool replan = false;
    float agent_pos[3];
    dtPolyRef agent_ref = ag.corridor.getFirstPoly();
    dtVcopy(agent_pos, ag.npos);
    // The polygon underfoot can vanish or be closed to this filter. The nearest one within the
    // crowd's search box takes over, and the path is planned again from there.
    if (!query->isValidPolyRef(agent_ref, filter)) {
        float nearest[3];
        dtVcopy(nearest, agent_pos);
        agent_ref = 0;
        query->findNearestPoly(ag.npos, crowd.getQueryHalfExtents(), filter, &agent_ref, nearest);
        dtVcopy(agent_pos, nearest);
        // No ground in reach: the agent is marked invalid, and the passes for walking agents skip
        // it from now on.
        if (!agent_ref) {
            ag.corridor.reset(0, agent_pos);
            ag.partial = false;
            ag.boundary.reset();
            ag.state = DT_CROWDAGENT_STATE_INVALID;
            return;
        }
        ag.corridor.fixPathStart(agent_ref, agent_pos);
        ag.boundary.reset();
        dtVcopy(ag.npos, agent_pos);
        replan = true;
    }
    if (!following_path(ag))
        return;
    // A failed target is not looked up again here, though a broken corridor below can still
    // trigger a new request for it.
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
        if (!query->isValidPolyRef(ag.targetRef, filter)) {
            float nearest[3];
            dtVcopy(nearest, ag.targetPos);
            ag.targetRef = 0;
            query->findNearestPoly(ag.targetPos, crowd.getQueryHalfExtents(), filter, &ag.targetRef,
                                   nearest);
            dtVcopy(ag.targetPos, nearest);
            replan = true;
        }
        // No polygon near the target any more, so the destination is dropped and the agent keeps
        // only its own spot as corridor.
        if (!ag.targetRef) {
            ag.corridor.reset(agent_ref, agent_pos);
            ag.partial = false;
            ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        }
    }
    if (!ag.corridor.isValid(kCheckLookahead, query, filter))
        replan = true;
    // The path stops short of the target and its end is near. With the delay of 1 s, an agent
    // whose target cannot be reached asks again about once a second rather than on each step.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kTargetReplanDelay &&
        ag.corridor.getPathCount() < kCheckLookahead && ag.corridor.getLastPoly() != ag.targetRef)
        replan = true;
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE)
        request_replan(ag);
}

// Takes targets through their states: a short search gives a first stretch, the queue finds the
// rest over several steps, and the result is joined to the corridor. Runs on one thread because
// path_queue_, path_result_ and lane 0 are shared by all agents.
void NavCrowdStep::update_move_requests(dtCrowd& crowd) {
    dtNavMeshQuery* query = lane(0).query.get();
    dtCrowdAgent* queue[kPathMaxAgents];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (ag->state == DT_CROWDAGENT_STATE_INVALID || !following_path(*ag))
            continue;
        const dtQueryFilter* filter = crowd.getFilter(ag->params.queryFilterType);
        if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING) {
            // A quick first stretch of the path, so the agent sets off at once.
            const dtPolyRef* path = ag->corridor.getPath();
            const int npath = ag->corridor.getPathCount();
            float req_pos[3];
            dtPolyRef req_path[kMaxRequestPath];
            int req_count = 0;
            query->initSlicedFindPath(path[0], ag->targetRef, ag->npos, ag->targetPos, filter);
            query->updateSlicedFindPath(kMaxRequestIters, nullptr);
            const dtStatus status =
                ag->targetReplan
                    ? query->finalizeSlicedFindPathPartial(path, npath, req_path, &req_count,
                                                           kMaxRequestPath)
                    : query->finalizeSlicedFindPath(req_path, &req_count, kMaxRequestPath);
            if (!dtStatusFailed(status) && req_count > 0) {
                // The search did not get to the target, so the stretch ends at the point of its
                // last polygon closest to it.
                if (req_path[req_count - 1] != ag->targetRef) {
                    if (dtStatusFailed(query->closestPointOnPoly(req_path[req_count - 1],
                                                                 ag->targetPos, req_pos, nullptr)))
                        req_count = 0;
                } else {
                    dtVcopy(req_pos, ag->targetPos);
                }
            } else {
                req_count = 0;
            }
            // Nothing usable found: the corridor becomes the agent's own polygon, which still
            // gives the queue a valid start.
            if (!req_count) {
                dtVcopy(req_pos, ag->npos);
                req_path[0] = path[0];
                req_count = 1;
            }
            ag->corridor.setCorridor(req_pos, req_path, req_count);
            ag->boundary.reset();
            ag->partial = false;
            // A target within the short search is settled at once and never takes a queue slot.
            if (req_path[req_count - 1] == ag->targetRef) {
                ag->targetState = DT_CROWDAGENT_TARGET_VALID;
                ag->targetReplanTime = 0.0f;
            } else {
                ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
            }
        }
        // Tested separately rather than as an else, so an agent whose first stretch just fell
        // short can queue in this same step, next to those left from earlier ones. The longest
        // time since planning goes first: of twelve waiting, eight are picked, and the other four
        // have aged further by the next step.
        if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            nqueue = add_by_key(ag, queue, nqueue, kPathMaxAgents,
                                [](const dtCrowdAgent& a) { return a.targetReplanTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        // Searches from the end of the first stretch, not from the agent, which keeps walking
        // meanwhile. If the queue takes no more requests, the state stays as it is and the agent
        // tries again on the next step.
        ag->targetPathqRef =
            path_queue_.request(ag->corridor.getLastPoly(), ag->targetRef, ag->corridor.getTarget(),
                                ag->targetPos, crowd.getFilter(ag->params.queryFilterType));
        if (ag->targetPathqRef != DT_PATHQ_INVALID)
            ag->targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    // The iterations are a budget for the whole queue, so a long search spreads over several steps
    // instead of stalling one.
    path_queue_.update(kMaxItersPerUpdate);

    for (dtCrowdAgent* ag : active_) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
            continue;
        dtStatus status = path_queue_.getRequestStatus(ag->targetPathqRef);
        // The search failed outright; with a target polygon the agent starts over with a quick
        // search on the next step.
        if (dtStatusFailed(status)) {
            ag->targetPathqRef = DT_PATHQ_INVALID;
            ag->targetState =
                ag->targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
            ag->targetReplanTime = 0.0f;
            continue;
        }
        if (!dtStatusSucceed(status))
            continue;
        // Splice the found path onto the corridor's start, dropping back-and-forth steps.
        const dtPolyRef* path = ag->corridor.getPath();
        const int npath = ag->corridor.getPathCount();
        float target_pos[3];
        dtVcopy(target_pos, ag->targetPos);
        dtPolyRef* res = path_result_.data();
        int nres = 0;
        status = path_queue_.getPathResult(ag->targetPathqRef, res, &nres, kMaxPathResult);
        bool valid = !dtStatusFailed(status) && nres;
        ag->partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
        // The result has to begin where the corridor ends, or the two cannot be joined. The
        // corridor may have changed since the request was made.
        if (valid && path[npath - 1] != res[0])
            valid = false;
        if (valid) {
            if (npath > 1) {
                // Cuts the far end so the joined path fits the buffer. With 20 corridor polygons
                // and 250 found, 19 + 250 exceeds 256, so 237 of the found ones are kept.
                if ((npath - 1) + nres > kMaxPathResult)
                    nres = kMaxPathResult - (npath - 1);
                // The shared polygon is kept once. Corridor A B C and result C D E: the result
                // moves up by two, A B goes in front, and the path is A B C D E.
                std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * nres);
                std::memcpy(res, path, sizeof(dtPolyRef) * (npath - 1));
                nres += npath - 1;
                for (int j = 0; j < nres; ++j) {
                    // A step out and straight back is removed. In A B C B D, at j = 2 both
                    // neighbours are B, so D moves down to leave A B D. Stepping j back by two
                    // then retests the new join, which may reveal another such pair.
                    if (j - 1 >= 0 && j + 1 < nres && res[j - 1] == res[j + 1]) {
                        std::memmove(res + (j - 1), res + (j + 1),
                                     sizeof(dtPolyRef) * (nres - (j + 1)));
                        nres -= 2;
                        j -= 2;
                    }
                }
            }
            // A partial or shortened path ends elsewhere, so the corridor's goal becomes the point
            // of its last polygon nearest to the target. targetPos itself is unchanged for later
            // replanning.
            if (res[nres - 1] != ag->targetRef) {
                float nearest[3];
                if (dtStatusSucceed(lane(0).query->closestPointOnPoly(res[nres - 1], target_pos,
                                                                      nearest, nullptr)))
                    dtVcopy(target_pos, nearest);
                else
                    valid = false;
            }
        }
        if (valid) {
            ag->corridor.setCorridor(target_pos, res, nres);
            ag->boundary.reset();
            ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        } else {
            ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
        }
        ag->targetReplanTime = 0.0f;
    }
}

// Looks for shorter routes through the corridor, for one agent per step, to keep the cost flat.
// Only the chosen agent's timer is reset, so the others keep aging and get their turn: ten agents
// due at once take ten steps.
void NavCrowdStep::optimize_topology(dtCrowd& crowd, float dt) {
    dtCrowdAgent* queue[1];
    int nqueue = 0;
    for (dtCrowdAgent* ag : active_) {
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || !following_path(*ag) ||
            (ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0)
            continue;
        ag->topologyOptTime += dt;
        if (ag->topologyOptTime >= kOptimizeTopologyAfter)
            nqueue = add_by_key(ag, queue, nqueue, 1,
                                [](const dtCrowdAgent& a) { return a.topologyOptTime; });
    }
    for (int i = 0; i < nqueue; ++i) {
        dtCrowdAgent* ag = queue[i];
        ag->corridor.optimizePathTopology(lane(0).query.get(),
                                          crowd.getFilter(ag->params.queryFilterType));
        ag->topologyOptTime = 0;
    }
}

// Walls and neighbours nearby, the corners to steer for, and the desired velocity.
void NavCrowdStep::steer(dtCrowd& crowd, dtCrowdAgent& ag, Lane& scratch) const {
    dtNavMeshQuery* query = scratch.query.get();
    const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
    const float update_threshold = ag.params.collisionQueryRange * 0.25f;
    // The nearby walls are cached and collected again only after the agent has moved a quarter of
    // the query range, such as 1.5 m of 6 m, or when a cached polygon is no longer valid.
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(update_threshold) ||
        !ag.boundary.isValid(query, filter))
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange,
                           query, filter);
    ag.nneis = find_neighbours(ag.npos, ag.params.height, ag.params.collisionQueryRange, &ag,
                               ag.neis, DT_CROWDAGENT_MAX_NEIGHBOURS, active_.data(), *grid_);
    const dtCrowdAgent* base = crowd.getAgent(0);
    // Turns positions in active_ into crowd slots, which avoid() and resolve_collisions pass to
    // getAgent. If slots 0 and 5 are active, neighbour 1 becomes 5.
    for (int j = 0; j < ag.nneis; ++j)
        ag.neis[j].idx = static_cast<int>(active_[static_cast<std::size_t>(ag.neis[j].idx)] - base);

    if (following_path(ag)) {
        ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                              DT_CROWDAGENT_MAX_CORNERS, query, filter);
        if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
            // Tries to shorten the path by looking straight toward the second corner, or the only
            // one if there is no second.
            const float* target = &ag.cornerVerts[dtMin(1, ag.ncorners - 1) * 3];
            ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, query,
                                               filter);
        }
    }

    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE)
        return;
    float dvel[3] = {0, 0, 0};
    // In this state targetPos holds a velocity, not a place.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, ag.targetPos);
        ag.desiredSpeed = dtVlen(ag.targetPos);
    } else {
        if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
            smooth_steer_direction(ag, dvel);
        else
            straight_steer_direction(ag, dvel);
        // Slow down toward the end of the path.
        const float slow_down_radius = ag.params.radius * 2;
        // Full speed until two radii from the goal, then falling in line with the distance. For a
        // radius of 0.5, 0.25 m from the goal gives a scale of 0.25, so 3.5 m/s becomes 0.875.
        const float speed_scale = distance_to_goal(ag, slow_down_radius) / slow_down_radius;
        ag.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, ag.desiredSpeed * speed_scale);
    }
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
        const float separation_dist = ag.params.collisionQueryRange;
        const float inv_separation_dist = 1.0f / separation_dist;
        const float separation_weight = ag.params.separationWeight;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag.nneis; ++j) {
            const dtCrowdAgent* nei = crowd.getAgent(ag.neis[j].idx);
            float diff[3];
            dtVsub(diff, ag.npos, nei->npos);
            diff[1] = 0;
            const float dist_sqr = dtVlenSqr(diff);
            // Agents on the same spot give no direction to part in; resolve_collisions deals with
            // them.
            if (dist_sqr < 0.00001f || dist_sqr > dtSqr(separation_dist))
                continue;
            const float dist = dtMathSqrtf(dist_sqr);
            // The push fades with the square of the distance: at half the range it is 0.75 of the
            // weight, at the full range zero. Dividing by dist below makes diff a unit direction.
            const float weight = separation_weight * (1.0f - dtSqr(dist * inv_separation_dist));
            dtVmad(disp, disp, diff, weight / dist);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            // The average push, not the sum, so a dense group does not drown out the wish to reach
            // the goal.
            dtVmad(dvel, dvel, disp, 1.0f / w);
            const float speed_sqr = dtVlenSqr(dvel);
            const float desired_sqr = dtSqr(ag.desiredSpeed);
            if (speed_sqr > desired_sqr)
                dtVscale(dvel, dvel, desired_sqr / speed_sqr);
        }
    }
    dtVcopy(ag.dvel, dvel);
}

// The new velocity: the desired one, or the best sampled one that keeps clear of the
// neighbours and the walls.
void NavCrowdStep::avoid(dtCrowd& crowd, dtCrowdAgent& ag, Lane& scratch) const {
    // Without avoidance the desired velocity is taken as it is; overlaps are still pushed apart
    // later.
    if ((ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) == 0) {
        dtVcopy(ag.nvel, ag.dvel);
        return;
    }
    dtObstacleAvoidanceQuery& avoidance = *scratch.avoidance;
    // The query belongs to the lane and still holds the obstacles of the agent handled before.
    avoidance.reset();
    for (int j = 0; j < ag.nneis; ++j) {
        const dtCrowdAgent* nei = crowd.getAgent(ag.neis[j].idx);
        avoidance.addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
    }
    for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
        const float* s = ag.boundary.getSegment(j);
        // Wall segments have a side: one that has the agent behind it is no obstacle and is left
        // out.
        if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f)
            continue;
        avoidance.addSegment(s, s + 3);
    }
    avoidance.sampleVelocityAdaptive(
        ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
        crowd.getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType), nullptr);
}

// Pushes overlapping agents apart, each round from the positions the last one left.
void NavCrowdStep::resolve_collisions(dtCrowd& crowd) const {
    const dtCrowdAgent* base = crowd.getAgent(0);
    for (int iter = 0; iter < kCollisionIterations; ++iter) {
        for (dtCrowdAgent* ag : active_) {
            if (ag->state != DT_CROWDAGENT_STATE_WALKING)
                continue;
            const auto idx0 = ag - base;
            dtVset(ag->disp, 0, 0, 0);
            float w = 0;
            for (int j = 0; j < ag->nneis; ++j) {
                const dtCrowdAgent* nei = crowd.getAgent(ag->neis[j].idx);
                const auto idx1 = nei - base;
                float diff[3];
                dtVsub(diff, ag->npos, nei->npos);
                diff[1] = 0;
                float dist = dtVlenSqr(diff);
                // Here dist is still the squared distance; the root is taken only for pairs that
                // overlap.
                if (dist > dtSqr(ag->params.radius + nei->params.radius))
                    continue;
                dist = dtMathSqrtf(dist);
                float pen = (ag->params.radius + nei->params.radius) - dist;
                if (dist < 0.0001f) {
                    // On top of each other: part in opposite directions.
                    if (idx0 > idx1)
                        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
                    else
                        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
                    pen = 0.01f;
                } else {
                    // Each agent takes half the overlap, softened by 0.7, and the division by dist
                    // cancels the length of diff. Two radii of 0.5 at 0.8 m overlap by 0.2, so pen
                    // is 0.0875 and each moves 0.07 m; the later rounds work on what is left.
                    pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
                }
                dtVmad(ag->disp, ag->disp, diff, pen);
                w += 1.0f;
            }
            // Averages the pushes, so an agent squeezed by several others is not thrown out by
            // their sum.
            if (w > 0.0001f)
                dtVscale(ag->disp, ag->disp, 1.0f / w);
        }
        for (dtCrowdAgent* ag : active_) {
            if (ag->state == DT_CROWDAGENT_STATE_WALKING)
                dtVadd(ag->npos, ag->npos, ag->disp);
        }
    }
}

}  // namespace kw::engine

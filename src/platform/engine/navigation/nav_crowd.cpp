/*
 * Keeps walking agents under stable ids and moves them through a Detour crowd on the navigation
 * mesh. An agent's settings and goal live in its own entry; while it stands on the mesh, the entry
 * also holds a slot in the crowd, and changed settings are copied there. A destination becomes a
 * reachable goal that the crowd plans towards, and update() sets avoidance levels, moves the crowd
 * and then looks for arrivals. When there is no usable mesh or no spot near an agent, its slot
 * stays -1 and the entry alone answers for it, so code that reaches into the crowd checks the slot
 * first.
 */
#include "platform/engine/navigation/nav_crowd.hpp"

#include <DetourCrowd.h>

#include <chrono>
#include <limits>
#include <utility>
#include <vector>

#include "platform/engine/navigation/nav_crowd_step.hpp"
#include "platform/engine/navigation/nav_mesh_data.hpp"
#include "platform/engine/physics/helper_choice.hpp"
#include "platform/engine/physics/worker_pool.hpp"

namespace kw::engine {
namespace {

// Closer than this to the path's end counts as arrived, whatever the stopping distance.
constexpr float kArrivalTolerance = 0.05f;
constexpr float kHeadway = 0.01f;    // metres that count as getting closer
constexpr float kSettleTime = 0.5f;  // seconds without headway that end a walk
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The crowd comes from dtAllocCrowd, so it has to go back through Detour's own free function
// rather than delete.
struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// Holds what must outlive a crowd slot: a teleport gives up the slot and takes a new one, and
// parameters, target and stopped state carry over from here.
struct Agent {
    int id = NavCrowd::kNoAgent;  // kNoAgent while the entry is free
    int generation = 0;           // how often the entry was reused
    int slot = -1;                // index in the Detour crowd; -1 while off the mesh
    AgentParams params;
    glm::vec3 position{0.0f};  // where an off-mesh agent stands
    std::optional<NavMeshPoint> target;
    bool stopped = false;
    bool arrived = false;
    float best_remaining = kInfinity;  // closest yet to the end of the path
    float without_headway = 0.0f;      // seconds since it last got closer
    NavCrowd::Avoidance avoidance = NavCrowd::Avoidance::Full;
};

// Steering quality by distance from the focus: full within kReducedFrom metres, fewer velocity
// samples up to kNoneFrom, beyond only separation. An agent changes level once it is kHysteresis
// past a boundary, so one walking along it does not flip every frame.
constexpr float kReducedFrom = 30.0f;
constexpr float kNoneFrom = 80.0f;
constexpr float kHysteresis = 2.0f;
// Indices of the sampling sets that the constructor registers with the crowd; detour_params picks
// between them.
constexpr unsigned char kFullSampling = 0;
constexpr unsigned char kReducedSampling = 1;

// The current level shifts each boundary away from the agent. A Full agent becomes Reduced at 32 m
// and returns below 28 m; a Reduced one becomes None at 82 m and returns below 78 m. The far
// boundary is tested first, so a jump from 10 m to 100 m goes straight to None.
NavCrowd::Avoidance avoidance_at(float distance, NavCrowd::Avoidance now) {
    using A = NavCrowd::Avoidance;
    const auto bound = [&](float at, bool farther_now) {
        return at + (farther_now ? -kHysteresis : kHysteresis);
    };
    if (distance >= bound(kNoneFrom, now == A::None))
        return A::None;
    if (distance >= bound(kReducedFrom, now != A::Full))
        return A::Reduced;
    return A::Full;
}

glm::vec3 to_vec(const float* v) {
    return {v[0], v[1], v[2]};
}

// The states between a request and its answer; a failed or absent target is not pending.
bool pending_state(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowd::Impl {
    // Shared ownership keeps the mesh alive while the crowd and the step use it. It is declared
    // before them and so destroyed after them.
    std::shared_ptr<NavMeshData> mesh;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    std::unique_ptr<NavCrowdStep> step;   // moves the crowd, in its place of dtCrowd::update
    std::optional<HelperChoice> helpers;  // for a pool of helpers_of workers
    unsigned helpers_of = 0;
    // At least 1, since find() divides by it.
    int max_agents = 0;
    // Dense: entry i holds the ids i, i + max_agents, i + 2 max_agents, ... in turn, so an id
    // finds its entry by arithmetic and the per-frame passes walk one array.
    std::vector<Agent> agents;
    std::vector<std::size_t> free_entries;
    int count = 0;
    std::optional<glm::vec3> focus;

    const Agent* find(int id) const {
        if (id < 0)
            return nullptr;
        const auto index = static_cast<std::size_t>(id % max_agents);
        // The id comparison rejects stale ids. With 100 agents at most, 105 and 205 both lead to
        // entry 5, but only the one stored there now is found.
        return index < agents.size() && agents[index].id == id ? &agents[index] : nullptr;
    }
    Agent* find(int id) { return const_cast<Agent*>(std::as_const(*this).find(id)); }

    // A free entry with a new id, or nullptr when the crowd is full.
    Agent* take_entry() {
        std::size_t index = 0;
        // Freed entries are used before the array grows, which keeps the per-frame loops short.
        if (!free_entries.empty()) {
            index = free_entries.back();
            free_entries.pop_back();
        } else if (agents.size() < static_cast<std::size_t>(max_agents)) {
            index = agents.size();
            // Growing may move the array, so no Agent pointer or reference may be kept across a
            // call that adds an agent.
            agents.emplace_back();
        } else {
            return nullptr;
        }
        Agent& agent = agents[index];
        // The generation has to survive the reset, or the entry would hand out an old id again.
        // Generation 2 of entry 5 with 100 agents at most gives 2 * 100 + 5 = 205.
        const int generation = agent.generation;
        agent = Agent{};
        agent.generation = generation;
        agent.id = generation * max_agents + static_cast<int>(index);
        ++count;
        return &agent;
    }
    // The agent must have left the crowd already: reusing the entry resets its slot, and the
    // crowd's agent could then no longer be reached. The reference must point into `agents`, as
    // the index is worked out from its address.
    void free_entry(Agent& agent) {
        agent.id = NavCrowd::kNoAgent;
        agent.target.reset();
        --count;
        // An entry whose next id would not fit an int is retired, so ids are never reused.
        if (agent.generation < (std::numeric_limits<int>::max() - max_agents) / max_agents - 1) {
            ++agent.generation;
            free_entries.push_back(static_cast<std::size_t>(&agent - agents.data()));
        }
    }
    // Null while the agent is off the mesh; callers that dereference the result check the slot
    // first.
    const dtCrowdAgent* detour(const Agent& agent) const {
        return agent.slot < 0 ? nullptr : crowd->getAgent(agent.slot);
    }

    // Translates the entry into the crowd's form. It is built afresh from the entry each time, so
    // changes made while off the mesh take effect when the agent is placed.
    dtCrowdAgentParams detour_params(const Agent& agent) const {
        const AgentParams& p = agent.params;
        dtCrowdAgentParams out{};
        out.radius = p.radius;
        out.height = p.height;
        out.maxAcceleration = p.max_acceleration;
        // A stopped agent keeps its path; a zero top speed makes the crowd brake it.
        out.maxSpeed = agent.stopped ? 0.0f : p.max_speed;
        // Both ranges grow with the agent: a radius of 0.5 m gives 6 m for neighbours and walls
        // and 15 m for path shortcuts.
        out.collisionQueryRange = p.radius * 12.0f;
        out.pathOptimizationRange = p.radius * 30.0f;
        out.separationWeight = 2.0f;
        out.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        // An agent that does not avoid others gets neither flag. One at level None keeps
        // separation but loses the sampled avoidance, which is the costly part.
        if (p.avoid_others) {
            out.updateFlags |= DT_CROWD_SEPARATION;
            if (agent.avoidance != NavCrowd::Avoidance::None)
                out.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        }
        out.obstacleAvoidanceType =
            agent.avoidance == NavCrowd::Avoidance::Full ? kFullSampling : kReducedSampling;
        out.queryFilterType = 0;
        return out;
    }

    void apply_params(const Agent& agent) {
        if (agent.slot < 0)
            return;
        const dtCrowdAgentParams params = detour_params(agent);
        crowd->updateAgentParameters(agent.slot, &params);
    }

    // The agent must hold no slot on entry, as the old one is overwritten. Position and slot are
    // set first, so each early return leaves an off-mesh agent standing where it was asked to be;
    // success moves it to the nearest point on the mesh instead.
    void place(Agent& agent, glm::vec3 position) {
        agent.position = position;
        agent.slot = -1;
        if (!crowd)
            return;
        const auto spot = mesh->nearest(position, kPlacementExtents);
        if (!spot)
            return;
        const dtCrowdAgentParams params = detour_params(agent);
        agent.slot = crowd->addAgent(&spot->point.x, &params);
        if (agent.slot >= 0)
            agent.position = spot->point;
    }

    void unplace(Agent& agent) {
        if (agent.slot < 0)
            return;
        // Read before the slot is given up, so the agent's last place is still known afterwards.
        agent.position = to_vec(crowd->getAgent(agent.slot)->npos);
        crowd->removeAgent(agent.slot);
        agent.slot = -1;
    }

    // Needs a slot and a target. The progress values are cleared because a best distance of 1 m
    // from the last walk would make a new 20 m walk look stuck from the start.
    bool request(Agent& agent) {
        agent.arrived = false;
        agent.best_remaining = kInfinity;
        agent.without_headway = 0.0f;
        return crowd->requestMoveTarget(agent.slot, agent.target->polygon, &agent.target->point.x);
    }

    // Distance along the corners the crowd keeps, when they reach the end of its corridor.
    static std::optional<float> corner_distance(const dtCrowdAgent& a) {
        // No corners left means the agent stands at the end. If the last corner is not the path's
        // end, the list covers only the next stretch and its length would be too short, so there
        // is no answer.
        if (a.ncorners == 0)
            return 0.0f;
        if ((a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
            return std::nullopt;
        float total = 0.0f;
        glm::vec3 from = to_vec(a.npos);
        for (int i = 0; i < a.ncorners; ++i) {
            const glm::vec3 corner = to_vec(&a.cornerVerts[3 * i]);
            // Corners 3 m ahead and then 4 m further on add up to 7 m.
            total += glm::distance(from, corner);
            from = corner;
        }
        return total;
    }

    float remaining(const Agent& agent) const {
        if (!agent.target || agent.slot < 0)
            return kInfinity;
        // Must come before the target state is read: arrival resets the crowd's target, which
        // would otherwise give infinity here.
        if (agent.arrived)
            return 0.0f;
        const dtCrowdAgent& a = *detour(agent);
        if (a.targetState != DT_CROWDAGENT_TARGET_VALID)
            return kInfinity;
        // The kept corners are the cheap answer; the path through the whole corridor is worked out
        // only when they stop short.
        if (const auto near = corner_distance(a))
            return *near;
        const dtPathCorridor& c = a.corridor;
        return path_length(
            mesh->corners(to_vec(a.npos), to_vec(c.getTarget()), c.getPath(), c.getPathCount()));
    }

    // Runs after the crowd has moved, for an agent with a slot and an unreached target. It either
    // leaves the walk going, asks for a fuller path, or ends the walk and stores where it ended.
    void check_arrival(Agent& agent, float dt) {
        const dtCrowdAgent& a = *detour(agent);
        if (a.targetState != DT_CROWDAGENT_TARGET_VALID)
            return;
        const auto near = corner_distance(a);
        if (!near)
            return;
        // Wall avoidance holds an agent a little short of a goal on the mesh's edge, jittering
        // in place: no headway for a while within its radius of the end counts as there.
        if (*near < agent.best_remaining - kHeadway) {
            // The best distance moves only when beaten by more than 1 cm, so slow progress still
            // adds up: steps of 4 mm reset the timer on the third.
            agent.best_remaining = *near;
            agent.without_headway = 0.0f;
        } else if (!agent.stopped) {
            // Time spent stopped does not count, or a paused agent close to its goal would be
            // taken as settled.
            agent.without_headway += dt;
        }
        // With a radius of 0.5 m, an agent held 0.3 m from the end arrives after half a second
        // without headway, while one held 0.6 m away does not.
        const bool settled = *near < agent.params.radius && agent.without_headway >= kSettleTime;
        if (*near > std::max(agent.params.stopping_distance, kArrivalTolerance) && !settled)
            return;
        const dtPathCorridor& c = a.corridor;
        if (c.getLastPoly() != agent.target->polygon) {
            // The corridor may stop short only because it was planned in pieces: ask for the
            // whole way before calling the nearest reachable point the end.
            const NavMeshPoint here{c.getFirstPoly(), to_vec(a.npos)};
            const auto whole = mesh->corridor(here, *agent.target);
            if (!whole.empty() && whole.back() == agent.target->polygon) {
                // A fresh request also restarts the headway timer, so the agent gets its full time
                // on the longer path.
                request(agent);
                return;
            }
        }
        // The goal becomes the point that was really reached, so destination() reports that from
        // now on.
        agent.target->point = to_vec(c.getTarget());
        agent.target->polygon = c.getLastPoly();
        // Arrival has to be remembered here because the reset below clears the crowd's own target
        // state.
        agent.arrived = true;
        crowd->resetMoveTarget(agent.slot);
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : impl_(std::make_unique<Impl>()) {
    impl_->mesh = mesh.data_;
    // Set before the early returns, so that ids and entries work even without a mesh.
    impl_->max_agents = std::max(1, max_agents);
    if (!impl_->mesh)
        return;
    impl_->crowd.reset(dtAllocCrowd());
    if (!impl_->crowd ||
        !impl_->crowd->init(impl_->max_agents, max_agent_radius, impl_->mesh->mesh.get())) {
        // A crowd that failed to initialise is dropped, so the null checks elsewhere cover this
        // case too.
        impl_->crowd.reset();
        return;
    }
    impl_->step =
        std::make_unique<NavCrowdStep>(*impl_->mesh->mesh, impl_->max_agents, max_agent_radius);
    // Medium-quality adaptive sampling: good steering at a cost that suits a hundred agents.
    dtObstacleAvoidanceParams avoidance{};
    avoidance.velBias = 0.5f;
    avoidance.weightDesVel = 2.0f;
    avoidance.weightCurVel = 0.5f;
    avoidance.weightSide = 0.75f;
    avoidance.weightToi = 2.5f;
    avoidance.horizTime = 2.5f;
    avoidance.gridSize = 33;
    avoidance.adaptiveDivs = 7;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 3;
    impl_->crowd->setObstacleAvoidanceParams(kFullSampling, &avoidance);
    // Far from the focus: the same directions on one ring instead of two, about half the
    // samples; steering there is seen from afar, if at all.
    avoidance.adaptiveRings = 1;
    // The crowd copies the parameters, so one struct can be changed and registered twice.
    impl_->crowd->setObstacleAvoidanceParams(kReducedSampling, &avoidance);
}

// Defined here because destroying or replacing the unique_ptr needs the complete Impl. A
// moved-from crowd has none, so it may only be destroyed or assigned to.
NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

// Fails only when the crowd is full. An agent with no mesh nearby still gets an id; is_on_mesh()
// tells the two apart, and teleport() can place it later.
int NavCrowd::add_agent(glm::vec3 position, const AgentParams& params) {
    Agent* agent = impl_->take_entry();
    if (agent == nullptr)
        return kNoAgent;
    agent->params = params;
    impl_->place(*agent, position);
    return agent->id;
}

void NavCrowd::remove_agent(int id) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr)
        return;
    // Has to precede free_entry, while the entry still knows its slot.
    impl_->unplace(*agent);
    impl_->free_entry(*agent);
}

int NavCrowd::agent_count() const {
    return impl_->count;
}

bool NavCrowd::set_destination(int id, glm::vec3 target) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0)
        return false;
    const dtCrowdAgent& a = *impl_->detour(*agent);
    // An agent crossing an off-mesh link is refused as well, since the search needs a polygon it
    // is walking on. Refusals up to here leave the previous destination in place.
    if (a.state != DT_CROWDAGENT_STATE_WALKING)
        return false;
    const NavMeshPoint here{a.corridor.getFirstPoly(), to_vec(a.npos)};
    const auto goal = impl_->mesh->reachable_goal(here, target);
    if (!goal)
        return false;
    // Stored first because request() reads the goal from the entry.
    agent->target = goal;
    return impl_->request(*agent);
}

void NavCrowd::clear_destination(int id) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr)
        return;
    agent->target.reset();
    agent->arrived = false;
    if (agent->slot >= 0)
        impl_->crowd->resetMoveTarget(agent->slot);
}

void NavCrowd::stop(int id) {
    if (Agent* agent = impl_->find(id)) {
        // The target and path stay, so resume() continues the same walk without planning again.
        agent->stopped = true;
        impl_->apply_params(*agent);
    }
}

void NavCrowd::resume(int id) {
    if (Agent* agent = impl_->find(id)) {
        agent->stopped = false;
        impl_->apply_params(*agent);
    }
}

bool NavCrowd::is_stopped(int id) const {
    const Agent* agent = impl_->find(id);
    return agent != nullptr && agent->stopped;
}

void NavCrowd::set_speed(int id, float max_speed) {
    if (Agent* agent = impl_->find(id)) {
        // For a stopped agent the new speed is only stored: the crowd keeps a top speed of 0 until
        // resume().
        agent->params.max_speed = max_speed;
        impl_->apply_params(*agent);
    }
}

void NavCrowd::set_acceleration(int id, float max_acceleration) {
    if (Agent* agent = impl_->find(id)) {
        agent->params.max_acceleration = max_acceleration;
        impl_->apply_params(*agent);
    }
}

void NavCrowd::set_radius(int id, float radius) {
    if (Agent* agent = impl_->find(id)) {
        agent->params.radius = radius;
        impl_->apply_params(*agent);
    }
}

// Returns false for an unknown id or when no mesh is near. In the second case the agent has still
// moved: it stands off the mesh at the new position and keeps its target.
bool NavCrowd::teleport(int id, glm::vec3 position) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr)
        return false;
    impl_->unplace(*agent);
    impl_->place(*agent, position);
    if (agent->slot < 0)
        return false;
    // The new slot knows nothing of the old path, so an unfinished walk is requested again from
    // here.
    if (agent->target && !agent->arrived)
        impl_->request(*agent);
    return true;
}

void NavCrowd::update(float dt, WorkerPool* pool) {
    // Written as a negation so that a NaN time step is rejected along with zero and negative ones.
    if (!(dt > 0.0f) || !impl_->crowd)
        return;
    // Levels are settled before the step so that it already runs with them. Parameters are copied
    // only for agents whose level changed.
    if (impl_->focus) {
        for (Agent& agent : impl_->agents) {
            if (agent.id == kNoAgent || agent.slot < 0)
                continue;
            const glm::vec3 at = to_vec(impl_->crowd->getAgent(agent.slot)->npos);
            const Avoidance level = avoidance_at(glm::distance(at, *impl_->focus), agent.avoidance);
            if (level != agent.avoidance) {
                agent.avoidance = level;
                impl_->apply_params(agent);
            }
        }
    }
    if (pool == nullptr) {
        impl_->step->update(*impl_->crowd, dt, nullptr, 0);
    } else {
        // Rebuilt when the number of workers changes, since the choice is made for a pool of one
        // size.
        if (!impl_->helpers || impl_->helpers_of != pool->workers()) {
            impl_->helpers.emplace(pool->workers());
            impl_->helpers_of = pool->workers();
        }
        const auto start = std::chrono::steady_clock::now();
        impl_->step->update(*impl_->crowd, dt, pool, impl_->helpers->next());
        // Only the crowd step is timed; the focus pass and the arrival checks stay out of the
        // measurement.
        impl_->helpers->took(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Arrival is judged on the positions and corners that the step has just produced.
    for (Agent& agent : impl_->agents) {
        if (agent.id != kNoAgent && agent.slot >= 0 && agent.target && !agent.arrived)
            impl_->check_arrival(agent, dt);
    }
}

void NavCrowd::set_focus(std::optional<glm::vec3> focus) {
    const bool had_focus = impl_->focus.has_value();
    impl_->focus = focus;
    if (focus || !had_focus)
        return;
    // Without a focus, update() no longer touches the levels, so they are put back to Full here.
    // Off-mesh agents are included and take the level with them when placed.
    for (Agent& agent : impl_->agents) {
        if (agent.id != kNoAgent && agent.avoidance != Avoidance::Full) {
            agent.avoidance = Avoidance::Full;
            impl_->apply_params(agent);
        }
    }
}

NavCrowd::Avoidance NavCrowd::avoidance(int id) const {
    const Agent* agent = impl_->find(id);
    // The stored level follows distance even for agents that ignore others, so it is not reported
    // for them.
    if (agent == nullptr || !agent->params.avoid_others)
        return Avoidance::None;
    return agent->avoidance;
}

NavCrowd::AgentMotion NavCrowd::motion(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0)
        return {};
    const dtCrowdAgent& a = *impl_->detour(*agent);
    // On an off-mesh link the first value is false, yet position and velocity are still the
    // crowd's.
    return {a.state == DT_CROWDAGENT_STATE_WALKING, to_vec(a.npos), to_vec(a.vel)};
}

bool NavCrowd::is_on_mesh(int id) const {
    const Agent* agent = impl_->find(id);
    return agent != nullptr && agent->slot >= 0 &&
           impl_->detour(*agent)->state == DT_CROWDAGENT_STATE_WALKING;
}

glm::vec3 NavCrowd::position(int id) const {
    const Agent* agent = impl_->find(id);
    // An unknown id reads as the origin, which a caller can't tell from an agent standing there.
    if (agent == nullptr)
        return glm::vec3(0.0f);
    return agent->slot < 0 ? agent->position : to_vec(impl_->detour(*agent)->npos);
}

glm::vec3 NavCrowd::velocity(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0)
        return glm::vec3(0.0f);
    return to_vec(impl_->detour(*agent)->vel);
}

float NavCrowd::remaining_distance(int id) const {
    const Agent* agent = impl_->find(id);
    // Infinity also stands for no target, an agent off the mesh and a path still being planned, so
    // compare with a limit only after ruling these out.
    return agent == nullptr ? kInfinity : impl_->remaining(*agent);
}

bool NavCrowd::has_path(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0 || !agent->target)
        return false;
    // Arrival counts as having a path, although the crowd's target has been reset by then.
    return agent->arrived || impl_->detour(*agent)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::path_pending(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0 || !agent->target || agent->arrived)
        return false;
    return pending_state(impl_->detour(*agent)->targetState);
}

bool NavCrowd::arrived(int id) const {
    const Agent* agent = impl_->find(id);
    // Stays true until the destination is cleared or a new one is requested.
    return agent != nullptr && agent->arrived;
}

std::optional<glm::vec3> NavCrowd::destination(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || !agent->target)
        return std::nullopt;
    // On a valid path the corridor's end is reported, which may differ from the stored goal;
    // otherwise the stored goal is the answer.
    if (!agent->arrived && agent->slot >= 0) {
        const dtCrowdAgent& a = *impl_->detour(*agent);
        if (a.targetState == DT_CROWDAGENT_TARGET_VALID)
            return to_vec(a.corridor.getTarget());
    }
    return agent->target->point;
}

}  // namespace kw::engine

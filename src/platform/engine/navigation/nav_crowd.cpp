#include "platform/engine/navigation/nav_crowd.hpp"

#include <DetourCrowd.h>

#include <limits>
#include <unordered_map>

#include "platform/engine/navigation/nav_mesh_data.hpp"

namespace kw::engine {
namespace {

// Closer than this to the path's end counts as arrived, whatever the stopping distance.
constexpr float kArrivalTolerance = 0.05f;
constexpr float kHeadway = 0.01f;    // metres that count as getting closer
constexpr float kSettleTime = 0.5f;  // seconds without headway that end a walk
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct CrowdFree {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

struct Agent {
    int slot = -1;  // index in the Detour crowd; -1 while off the mesh
    AgentParams params;
    glm::vec3 position{0.0f};  // where an off-mesh agent stands
    std::optional<NavMeshPoint> target;
    bool stopped = false;
    bool arrived = false;
    float best_remaining = kInfinity;  // closest yet to the end of the path
    float without_headway = 0.0f;      // seconds since it last got closer
};

glm::vec3 to_vec(const float* v) {
    return {v[0], v[1], v[2]};
}

bool pending_state(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

struct NavCrowd::Impl {
    std::shared_ptr<NavMeshData> mesh;
    std::unique_ptr<dtCrowd, CrowdFree> crowd;
    int max_agents = 0;
    std::unordered_map<int, Agent> agents;
    int next_id = 0;

    Agent* find(int id) {
        const auto it = agents.find(id);
        return it == agents.end() ? nullptr : &it->second;
    }
    const Agent* find(int id) const {
        const auto it = agents.find(id);
        return it == agents.end() ? nullptr : &it->second;
    }
    const dtCrowdAgent* detour(const Agent& agent) const {
        return agent.slot < 0 ? nullptr : crowd->getAgent(agent.slot);
    }

    dtCrowdAgentParams detour_params(const Agent& agent) const {
        const AgentParams& p = agent.params;
        dtCrowdAgentParams out{};
        out.radius = p.radius;
        out.height = p.height;
        out.maxAcceleration = p.max_acceleration;
        // A stopped agent keeps its path; a zero top speed makes the crowd brake it.
        out.maxSpeed = agent.stopped ? 0.0f : p.max_speed;
        out.collisionQueryRange = p.radius * 12.0f;
        out.pathOptimizationRange = p.radius * 30.0f;
        out.separationWeight = 2.0f;
        out.updateFlags =
            DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
        if (p.avoid_others)
            out.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        out.obstacleAvoidanceType = 0;
        out.queryFilterType = 0;
        return out;
    }

    void apply_params(const Agent& agent) {
        if (agent.slot < 0)
            return;
        const dtCrowdAgentParams params = detour_params(agent);
        crowd->updateAgentParameters(agent.slot, &params);
    }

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
        agent.position = to_vec(crowd->getAgent(agent.slot)->npos);
        crowd->removeAgent(agent.slot);
        agent.slot = -1;
    }

    bool request(Agent& agent) {
        agent.arrived = false;
        agent.best_remaining = kInfinity;
        agent.without_headway = 0.0f;
        return crowd->requestMoveTarget(agent.slot, agent.target->polygon, &agent.target->point.x);
    }

    // Distance along the corners the crowd keeps, when they reach the end of its corridor.
    static std::optional<float> corner_distance(const dtCrowdAgent& a) {
        if (a.ncorners == 0)
            return 0.0f;
        if ((a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
            return std::nullopt;
        float total = 0.0f;
        glm::vec3 from = to_vec(a.npos);
        for (int i = 0; i < a.ncorners; ++i) {
            const glm::vec3 corner = to_vec(&a.cornerVerts[3 * i]);
            total += glm::distance(from, corner);
            from = corner;
        }
        return total;
    }

    float remaining(const Agent& agent) const {
        if (!agent.target || agent.slot < 0)
            return kInfinity;
        if (agent.arrived)
            return 0.0f;
        const dtCrowdAgent& a = *detour(agent);
        if (a.targetState != DT_CROWDAGENT_TARGET_VALID)
            return kInfinity;
        if (const auto near = corner_distance(a))
            return *near;
        const dtPathCorridor& c = a.corridor;
        return path_length(
            mesh->corners(to_vec(a.npos), to_vec(c.getTarget()), c.getPath(), c.getPathCount()));
    }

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
            agent.best_remaining = *near;
            agent.without_headway = 0.0f;
        } else if (!agent.stopped) {
            agent.without_headway += dt;
        }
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
                request(agent);
                return;
            }
        }
        agent.target->point = to_vec(c.getTarget());
        agent.target->polygon = c.getLastPoly();
        agent.arrived = true;
        crowd->resetMoveTarget(agent.slot);
    }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int max_agents, float max_agent_radius)
    : impl_(std::make_unique<Impl>()) {
    impl_->mesh = mesh.data_;
    impl_->max_agents = std::max(1, max_agents);
    if (!impl_->mesh)
        return;
    impl_->crowd.reset(dtAllocCrowd());
    if (!impl_->crowd ||
        !impl_->crowd->init(impl_->max_agents, max_agent_radius, impl_->mesh->mesh.get())) {
        impl_->crowd.reset();
        return;
    }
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
    impl_->crowd->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() = default;
NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;

int NavCrowd::add_agent(glm::vec3 position, const AgentParams& params) {
    if (agent_count() >= impl_->max_agents)
        return kNoAgent;
    const int id = impl_->next_id++;
    Agent& agent = impl_->agents[id];
    agent.params = params;
    impl_->place(agent, position);
    return id;
}

void NavCrowd::remove_agent(int id) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr)
        return;
    impl_->unplace(*agent);
    impl_->agents.erase(id);
}

int NavCrowd::agent_count() const {
    return static_cast<int>(impl_->agents.size());
}

bool NavCrowd::set_destination(int id, glm::vec3 target) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0)
        return false;
    const dtCrowdAgent& a = *impl_->detour(*agent);
    if (a.state != DT_CROWDAGENT_STATE_WALKING)
        return false;
    const NavMeshPoint here{a.corridor.getFirstPoly(), to_vec(a.npos)};
    const auto goal = impl_->mesh->reachable_goal(here, target);
    if (!goal)
        return false;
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

bool NavCrowd::teleport(int id, glm::vec3 position) {
    Agent* agent = impl_->find(id);
    if (agent == nullptr)
        return false;
    impl_->unplace(*agent);
    impl_->place(*agent, position);
    if (agent->slot < 0)
        return false;
    if (agent->target && !agent->arrived)
        impl_->request(*agent);
    return true;
}

void NavCrowd::update(float dt) {
    if (!(dt > 0.0f) || !impl_->crowd)
        return;
    impl_->crowd->update(dt, nullptr);
    for (auto& [id, agent] : impl_->agents) {
        if (agent.slot >= 0 && agent.target && !agent.arrived)
            impl_->check_arrival(agent, dt);
    }
}

bool NavCrowd::is_on_mesh(int id) const {
    const Agent* agent = impl_->find(id);
    return agent != nullptr && agent->slot >= 0 &&
           impl_->detour(*agent)->state == DT_CROWDAGENT_STATE_WALKING;
}

glm::vec3 NavCrowd::position(int id) const {
    const Agent* agent = impl_->find(id);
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
    return agent == nullptr ? kInfinity : impl_->remaining(*agent);
}

bool NavCrowd::has_path(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || agent->slot < 0 || !agent->target)
        return false;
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
    return agent != nullptr && agent->arrived;
}

std::optional<glm::vec3> NavCrowd::destination(int id) const {
    const Agent* agent = impl_->find(id);
    if (agent == nullptr || !agent->target)
        return std::nullopt;
    if (!agent->arrived && agent->slot >= 0) {
        const dtCrowdAgent& a = *impl_->detour(*agent);
        if (a.targetState == DT_CROWDAGENT_TARGET_VALID)
            return to_vec(a.corridor.getTarget());
    }
    return agent->target->point;
}

}  // namespace kw::engine

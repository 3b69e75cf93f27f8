#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/navigation/nav_mesh.hpp"

namespace kw::engine {

class WorkerPool;

// Movement limits of one agent. Metres, metres per second, metres per second squared.
struct AgentParams {
    float radius = 0.5f;             // > 0, at most the crowd's max agent radius
    float height = 2.0f;             // > 0
    float max_speed = 3.5f;          // >= 0
    float max_acceleration = 8.0f;   // >= 0
    float stopping_distance = 0.0f;  // arrival within this of the destination, >= 0
    bool avoid_others = true;        // steer around other agents (overlaps are still resolved)
};

// Agents moving over one navigation mesh, steering around each other (DetourCrowd).
// Agent ids are never reused; an unknown or removed id reads as off the mesh and still.
// The crowd keeps its mesh alive. A moved-from crowd may only be destroyed or assigned to.
class NavCrowd {
public:
    static constexpr int kNoAgent = -1;

    // max_agents > 0; max_agent_radius in metres bounds the neighbour search.
    explicit NavCrowd(const NavMesh& mesh, int max_agents = 256, float max_agent_radius = 2.0f);
    ~NavCrowd();
    NavCrowd(NavCrowd&&) noexcept;
    NavCrowd& operator=(NavCrowd&&) noexcept;

    // Adds an agent at the mesh point within 1 m across / 2 m up or down of position; with
    // none there the agent stays off the mesh and never moves. kNoAgent when the crowd is full.
    int add_agent(glm::vec3 position, const AgentParams& params);
    void remove_agent(int id);
    int agent_count() const;

    // Heads for the mesh point nearest target (the nearest reachable one if it is cut off).
    // False, with nothing changed, for an agent off the mesh or a mesh with no point at all.
    bool set_destination(int id, glm::vec3 target);
    // Drops the destination; the agent brakes to a halt.
    void clear_destination(int id);
    // Brakes to a halt keeping the destination; resume() heads on for it.
    void stop(int id);
    void resume(int id);
    bool is_stopped(int id) const;

    void set_speed(int id, float max_speed);
    void set_acceleration(int id, float max_acceleration);
    void set_radius(int id, float radius);
    // Moves the agent at once, keeping its destination; false when it lands off the mesh.
    bool teleport(int id, glm::vec3 position);

    // Steering level of detail: with a steering focus (the player's view), agents beyond 30 m of it
    // sample fewer velocities when steering around others and beyond 80 m only keep apart
    // (2 m of hysteresis either way); without one every agent steers at full quality. Levels
    // are set from the positions at the start of update(), so a run stays the same for a seed.
    enum class Avoidance { Full, Reduced, None };
    void set_focus(std::optional<glm::vec3> focus);
    // None too for an agent that does not avoid others or is unknown.
    Avoidance avoidance(int id) const;

    // Advances every agent by dt seconds (> 0; other values do nothing). With a pool, the
    // per-agent passes also run on as many of its threads as recent steps found quickest
    // (HelperChoice); the agents move the same for any number of threads.
    void update(float dt, WorkerPool* pool = nullptr);

    // Whether the agent walks the mesh, where and how fast, in one look-up (the per-frame pass).
    struct AgentMotion {
        bool on_mesh = false;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
    };
    AgentMotion motion(int id) const;

    bool is_on_mesh(int id) const;
    glm::vec3 position(int id) const;
    glm::vec3 velocity(int id) const;  // metres per second
    // Metres along the path's corners to the destination; 0 once arrived; infinity while
    // there is no path (none asked for, pending, or failed).
    float remaining_distance(int id) const;
    bool has_path(int id) const;
    bool path_pending(int id) const;
    bool arrived(int id) const;
    // The mesh point the agent is heading for, while it has a destination.
    std::optional<glm::vec3> destination(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kw::engine

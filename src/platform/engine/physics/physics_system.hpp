#pragma once

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/engine/physics/physics_world.hpp"
#include "platform/engine/physics/world_data.hpp"

namespace kw::engine {

class Collider;
class Component;
class Engine;
class GameObject;
class Rigidbody;

// One collider found by a query.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;  // the collider's object
    glm::vec3 point{0.0f};              // world, metres
    glm::vec3 normal{0.0f};             // world, unit, facing the cast
    float distance = 0.0f;              // metres from the cast origin; 0 when it starts inside
    Rigidbody* rigidbody = nullptr;     // the collider's attached rigid body, if any
};

// Mask with the bit of each layer given (0..31).
template <typename... Layers>
constexpr std::uint32_t layer_mask(Layers... layers) {
    return (0u | ... | (1u << static_cast<unsigned>(layers)));
}

// One line of a batch: the first collider between two points, triggers excluded.
struct Linecast {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    std::uint32_t mask = kAllLayers;
};

using LinecastDone = std::function<void(const std::optional<RaycastHit>&)>;
// The all-hits cast a caller expects to make soon, or none.
using CastForecast = std::function<std::optional<CastQuery>()>;

// The physics of the running scene: owns the world, keeps the bodies of every enabled collider
// in step with their objects, runs the fixed steps, delivers contact and trigger callbacks and
// answers queries with components.
//
// Transforms reach the world before each step and, lazily, before the first query after a step
// or in a new frame; an object moved after that within the same frame is seen by queries from
// the next frame on (or after sync_transforms()). Character controllers update their capsule as
// they move. A static collider costs a sync nothing while nothing changes it: its transform tells
// the system of a move and its fields of an assignment (so only those are visited), and a world
// with nothing dynamic or kinematic is not stepped.
class PhysicsSystem : public System {
public:
    PhysicsSystem() = default;

    PhysicsWorld& world() { return world_; }
    // Every enabled collider of active objects that is not being destroyed, in enabling order.
    std::vector<Collider*> colliders() const;
    // The collider a body or a world user id belongs to, or nullptr (gone or being destroyed).
    Collider* collider_of(std::uint64_t user) const;

    // Scene block "physics": {"gravity": [x, y, z]} in m/s², optional (default 0, -9.81, 0).
    std::string_view settings_key() const override { return "physics"; }
    void read_settings(const nlohmann::json* settings) override;
    void fixed_step(float dt) override;
    void end_of_frame() override;

    // Pushes every collider's current shape, layer and pose into the world now.
    void sync_transforms();

    // All colliders on the ray within max_distance metres, nearest first. direction need not be
    // unit length. mask: bit n considers layer n. Triggers only when include_triggers.
    std::vector<RaycastHit> raycast_all(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                        std::uint32_t mask = kAllLayers,
                                        bool include_triggers = false);
    // Nearest hit of raycast_all.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                      std::uint32_t mask = kAllLayers,
                                      bool include_triggers = false);
    // sphere_cast_all with a query's arguments (raycast_all for a radius of 0).
    std::vector<RaycastHit> cast_all(const CastQuery& query);
    // A sphere of radius metres swept along the ray; colliders it starts in are at distance 0.
    std::vector<RaycastHit> sphere_cast_all(glm::vec3 origin, float radius, glm::vec3 direction,
                                            float max_distance, std::uint32_t mask = kAllLayers,
                                            bool include_triggers = false);
    std::optional<RaycastHit> sphere_cast(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float max_distance, std::uint32_t mask = kAllLayers,
                                          bool include_triggers = false);
    // The first collider between two points, triggers excluded.
    std::optional<RaycastHit> linecast(glm::vec3 from, glm::vec3 to,
                                       std::uint32_t mask = kAllLayers);
    // linecast for every line, out[i] answering lines[i] exactly as linecast would (the shorter
    // span sets the count). The static colliders' part runs on worker threads; the answers do
    // not depend on how many.
    void linecasts(std::span<const Linecast> lines, std::span<std::optional<RaycastHit>> out);
    // Queues a linecast for the frame's batch, answered at the end of the frame (before
    // destroyed objects go) with every other queued line: `done` then runs on the game thread,
    // in the order queued, unless the owner is gone or being destroyed. The lines see the world
    // as a linecast at that point would; lines queued by a `done` are answered in the same pass.
    void queue_linecast(Component& owner, const Linecast& line, LinecastDone done);
    // Registers what `owner` expects to cast. At the first all-hits cast (raycast_all,
    // sphere_cast_all, cast_all) of a fixed step or frame, every forecast is asked and the casts
    // they give run as one batch on the query threads; a later all-hits cast with the same
    // arguments takes its answer from the batch while the world is as the batch saw it, which
    // is the answer it would have found itself. A wrong forecast costs its cast and nothing
    // else. Forecasts of owners that are gone, disabled or being destroyed are not asked.
    void add_cast_forecast(Component& owner, CastForecast forecast);
    void remove_cast_forecasts(const Component& owner);
    // All-hits casts answered from a batch of forecasts so far.
    std::uint64_t forecast_answers() const { return forecast_answers_; }
    // Colliders that overlap the sphere.
    std::vector<Collider*> overlap_sphere(glm::vec3 center, float radius,
                                          std::uint32_t mask = kAllLayers,
                                          bool include_triggers = false);

    // Colliders looked at by the syncs so far: the moving ones and those told of a change. A
    // sync after a frame that changed no static collider looks at none of them.
    std::uint64_t colliders_checked() const { return checked_; }

private:
    friend class CharacterController;
    friend class Collider;
    friend class Rigidbody;
    void add(Collider& collider);
    void remove(Collider& collider);
    void sync_if_stale();
    void sync(Collider& collider);
    // A registered static collider's transform, layer or fields may have changed.
    void moved(Collider& collider);
    void unlist_moved(Collider& collider);
    // Syncs the colliders that may be out of step: those not static and those told of a change;
    // in enabling order.
    void sync_due();
    const std::vector<Collider*>& moving();
    void compact();
    std::vector<RaycastHit> to_hits(const std::vector<Hit>& hits) const;
    // The batch's answer to a query, running the forecasts first when this step or frame has
    // no batch yet; null when the batch holds no answer for it.
    const std::vector<Hit>* forecast_answer(const CastQuery& query);
    void run_forecasts();
    void deliver(const ContactEvent& event);

    struct QueuedLine {
        Ref<Component> owner;
        Linecast line;
        LinecastDone done;
    };

    PhysicsWorld world_;
    // Registered colliders in enabling order; null where one left, until the list is compacted.
    std::vector<Collider*> colliders_;
    std::size_t gaps_ = 0;
    std::vector<Collider*> moving_;  // built dynamic or kinematic, in enabling order
    bool moving_stale_ = true;
    std::vector<Collider*> moved_;  // static ones told of a change since the last sync
    std::vector<Collider*> due_;    // kept between syncs
    std::uint64_t pass_ = 0;
    std::vector<QueuedLine> queued_;
    // Kept between batches so that a frame's batch allocates nothing once they have grown.
    std::vector<QueuedLine> answering_;
    std::vector<Linecast> batch_lines_;
    std::vector<std::optional<RaycastHit>> batch_hits_;
    std::vector<LineQuery> world_lines_;
    std::vector<std::optional<Hit>> world_hits_;
    struct Forecast {
        Ref<Component> owner;
        CastForecast forecast;
    };
    std::vector<Forecast> forecasts_;
    std::vector<CastQuery> forecast_queries_;
    std::vector<std::vector<Hit>> forecast_hits_;
    std::unordered_multimap<std::uint64_t, std::size_t> forecast_index_;  // by the query's bits
    std::uint64_t forecast_version_ = 0;  // the world's, when the batch ran
    std::pair<std::uint64_t, std::uint64_t> forecast_pass_{~0ull, ~0ull};  // frame, fixed step
    bool forecast_served_ = false;   // the batch has answered a cast
    bool forecast_retried_ = false;  // asked again in this pass
    std::uint64_t forecast_answers_ = 0;
    const Engine* engine_ = nullptr;
    bool stale_ = true;
    std::uint64_t synced_frame_ = 0;
    std::uint64_t checked_ = 0;
};

}  // namespace kw::engine

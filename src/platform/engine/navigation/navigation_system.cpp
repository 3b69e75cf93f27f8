#include "platform/engine/navigation/navigation_system.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/navigation/navigation_settings.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_system.hpp"

namespace kw::engine {
namespace {

// Flat colliders still need some thickness to be voxelized.
constexpr float kMinHalfExtent = 1e-3f;

std::vector<NavBox> navigation_boxes(const Engine& engine) {
    std::vector<NavBox> boxes;
    for (Collider* c : engine.find_objects_of_type<Collider>()) {
        if (!c->enabled() || c->navigation == NavRole::None || !c->is_static())
            continue;
        const WorldBox w = c->world_box();
        boxes.push_back(
            NavBox{w.center, w.rotation, glm::max(w.half_extents, kMinHalfExtent),
                   c->navigation == NavRole::Walkable ? NavArea::Walkable : NavArea::Obstacle});
    }
    return boxes;
}

// The crowd's steering focus: where the first active object tagged "MainCamera" stands (the
// player's view in the game's scenes), or nothing. Unlike the view camera it does not follow a
// kill camera of higher depth that shows, unless that one was created first.
std::optional<glm::vec3> steering_focus(const Engine& engine) {
    const GameObject* focus = engine.find_with_tag("MainCamera");
    return focus != nullptr ? std::optional(focus->transform().position()) : std::nullopt;
}

}  // namespace

// mesh_ is declared before crowd_ in the class, so it already exists when the crowd is constructed
// on it.
NavigationSystem::NavigationSystem(Engine& engine)
    : engine_(engine), crowd_(mesh_, kMaxAgents, kMaxAgentRadius) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::read_settings(const nlohmann::json* settings) {
    // Kept aside: the load may still fail, and then the old scene goes on with its mesh.
    pending_settings_ = settings == nullptr ? NavSettings{} : read_navigation_settings(*settings);
}

void NavigationSystem::scene_loaded() {
    // Has to come before rebuild, since both the key and the build read settings_.
    settings_ = pending_settings_;
    rebuild();
}

std::filesystem::path NavigationSystem::baked_file() const {
    const std::filesystem::path& scene = engine_.scene_file();
    // An empty scene path is passed on as empty, because replace_extension would turn it into a
    // bare ".navmesh"; obtain_mesh takes empty as having no baked file to read.
    return scene.empty() ? scene : std::filesystem::path(scene).replace_extension(".navmesh");
}

void NavigationSystem::rebuild() {
    const std::vector<NavBox> boxes = navigation_boxes(engine_);
    // With agents but no boxes the build is still attempted, so that its error reaches the log.
    if (boxes.empty() && agents_.empty()) {
        mesh_ = NavMesh();
        source_ = MeshSource::None;
    } else {
        obtain_mesh(boxes, nav_mesh_key(boxes, settings_));
    }
    // The crowd is renewed even when the mesh was kept. Ids held by the agents belong to the old
    // crowd, so each agent must be placed again.
    crowd_ = NavCrowd(mesh_, kMaxAgents, kMaxAgentRadius);
    for (NavMeshAgent* agent : agents_)
        agent->place(crowd_);
}

void NavigationSystem::obtain_mesh(const std::vector<NavBox>& boxes, NavMeshKey key) {
    // A matching key is not enough: rebuild can clear mesh_ without touching mesh_key_, and an
    // empty mesh must not be kept.
    if (!mesh_.empty() && key == mesh_key_) {
        source_ = MeshSource::Kept;
        return;
    }
    const std::filesystem::path file = baked_file();
    if (baking_ || file.empty()) {
        build_mesh(boxes, key);
        return;
    }
    NavBakedLookup baked = read_baked_mesh(file, key);
    switch (baked.status) {
        case NavBakedLookup::Status::Found:
            mesh_ = std::move(baked.mesh);
            mesh_key_ = key;
            source_ = MeshSource::Baked;
            return;
        case NavBakedLookup::Status::Stale:
            log("Navigation: baked mesh " + file.string() +
                " is stale (no mesh of this scenery and settings); building it");
            break;
        case NavBakedLookup::Status::Refused:
            log("Navigation: baked mesh " + file.string() + " refused (" + baked.error +
                "); building it");
            break;
        case NavBakedLookup::Status::Missing:
            // Having no baked file is an ordinary case, so it builds without a log line.
            break;
    }
    build_mesh(boxes, key);
}

void NavigationSystem::build_mesh(const std::vector<NavBox>& boxes, NavMeshKey key) {
    NavBuildResult built = NavMesh::build(boxes, settings_);
    // Stored before the error check, so a failed build also replaces the mesh of the former
    // scenery.
    mesh_ = std::move(built.mesh);
    mesh_key_ = key;
    source_ = MeshSource::Built;
    if (!built.ok()) {
        log("Navigation: " + built.error);
        return;
    }
    // Reached only by successful builds. The mesh is copied, as mesh_ stays in use, and a key that
    // is already collected is not added twice.
    if (baking_ && std::none_of(built_.begin(), built_.end(),
                                [&](const NavBakedMesh& b) { return b.key == key; }))
        built_.push_back(NavBakedMesh{key, mesh_});
}

void NavigationSystem::frame_step(float dt) {
    for (NavMeshAgent* agent : agents_) {
        if (agent->id_ != NavCrowd::kNoAgent)
            agent->push_fields(crowd_);
    }
    // Steering is full quality near the player's view and cheaper far from it.
    crowd_.set_focus(steering_focus(engine_));
    // The crowd's passes share the physics query threads, idle at this point of the frame.
    PhysicsSystem* physics = engine_.system<PhysicsSystem>();
    crowd_.update(dt, physics != nullptr ? physics->world().worker_pool() : nullptr);
    // Following only writes transforms, so the list cannot change under the loop.
    for (NavMeshAgent* agent : agents_) {
        if (agent->id_ != NavCrowd::kNoAgent)
            agent->follow(crowd_, dt);
    }
}

std::optional<glm::vec3> NavigationSystem::sample_position(glm::vec3 point,
                                                           float max_distance) const {
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!(max_distance > 0.0f))
        return std::nullopt;
    const auto hit = mesh_.nearest_point(point, glm::vec3(max_distance));
    // The reach is given per axis, so a hit can still be too far: with max_distance 2, an offset
    // of (1.5, 1.5, 1.5) is about 2.6 away and is refused.
    if (!hit || glm::distance(*hit, point) > max_distance)
        return std::nullopt;
    return hit;
}

std::vector<glm::vec3> NavigationSystem::find_path(glm::vec3 from, glm::vec3 to) const {
    return mesh_.find_path(from, to);
}

void NavigationSystem::add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end())
        return;
    agents_.push_back(&agent);
    agent.system_ = this;
    agent.place(crowd_);
}

void NavigationSystem::remove(const NavMeshAgent& agent) {
    const auto it = std::find(agents_.begin(), agents_.end(), &agent);
    if (it == agents_.end())
        return;
    // The list holds a mutable pointer, which is how a const reference suffices to reset the
    // agent. Its id must be given to the crowd before it is cleared.
    NavMeshAgent* a = *it;
    agents_.erase(it);
    crowd_.remove_agent(a->id_);
    a->id_ = NavCrowd::kNoAgent;
    a->system_ = nullptr;
}

}  // namespace kw::engine

#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/core/system.hpp"
#include "platform/engine/navigation/nav_crowd.hpp"
#include "platform/engine/navigation/nav_mesh.hpp"
#include "platform/engine/navigation/nav_mesh_file.hpp"

namespace kw::engine {

class Engine;
class NavMeshAgent;

// The navigation of the running scene: builds the mesh from the scene's static colliders when a
// scene loads, and moves every enabled NavMeshAgent over it in frame step 6 by the game delta
// time (agents freeze at time scale 0). Add it to the engine after the PhysicsSystem.
//
// A scene's meshes may be baked beside its file (Mission1.json -> Mission1.navmesh, see
// nav_mesh_file.hpp), each under the key of its boxes and settings. A build whose key is baked
// loads that mesh instead; with a baked file but no mesh of the key, or a damaged file, it logs
// one line naming the file and builds the mesh. A build whose key is the current mesh's keeps it.
//
// Mesh input: every enabled collider of an active object with no rigid body and no character
// controller whose `navigation` is Walkable or Obstacle, as its oriented world box (spheres
// and capsules too). A scene with such colliders or agents but no walkable area logs one line
// "Navigation: <reason>" and its agents stay off the mesh; a scene with neither stays silent.
class NavigationSystem : public System {
public:
    // Agents at most this wide (metres) see each other fully when steering.
    static constexpr float kMaxAgentRadius = 2.0f;
    static constexpr int kMaxAgents = 512;

    explicit NavigationSystem(Engine& engine);
    ~NavigationSystem() override;

    // Scene block "navigation": the build settings (see read_navigation_settings), optional.
    std::string_view settings_key() const override { return "navigation"; }
    void read_settings(const nlohmann::json* settings) override;
    // Builds the mesh with the new scene's settings and places the scene's agents.
    void scene_loaded() override;
    // Advances the crowd by dt game seconds, then moves and turns the agents' objects.
    void frame_step(float dt) override;

    // Makes the mesh of the colliders as they are now (kept when they are unchanged, loaded
    // when baked, else built) and places every agent anew at its object's position
    // (destinations are asked for again).
    void rebuild();

    // Where the mesh of the last build came from.
    enum class MeshSource { None, Built, Baked, Kept };
    MeshSource mesh_source() const { return source_; }
    // The current scene's baked meshes; empty before a scene is loaded.
    std::filesystem::path baked_file() const;
    // While baking, every mesh is built from the colliders (baked files are not read) and kept,
    // one per key, in built_meshes() for a tool to write.
    void set_baking(bool baking) { baking_ = baking; }
    const std::vector<NavBakedMesh>& built_meshes() const { return built_; }

    const NavMesh& mesh() const { return mesh_; }
    const NavSettings& settings() const { return settings_; }
    // The crowd the agents move in; replaced by every build.
    NavCrowd& crowd() { return crowd_; }

    // The mesh point nearest `point` no farther than max_distance metres (> 0), if any.
    std::optional<glm::vec3> sample_position(glm::vec3 point, float max_distance) const;
    // Corners of the shortest walkable path (see NavMesh::find_path); empty when `from` is off
    // the mesh or there is no mesh.
    std::vector<glm::vec3> find_path(glm::vec3 from, glm::vec3 to) const;

    // Agents join while enabled. Joining twice changes nothing.
    void add(NavMeshAgent& agent);
    void remove(const NavMeshAgent& agent);

private:
    void obtain_mesh(const std::vector<NavBox>& boxes, NavMeshKey key);
    void build_mesh(const std::vector<NavBox>& boxes, NavMeshKey key);

    Engine& engine_;
    NavSettings pending_settings_;  // read for the scene being loaded
    NavSettings settings_;
    NavMesh mesh_;
    NavMeshKey mesh_key_ = 0;  // of mesh_, while it is not empty
    MeshSource source_ = MeshSource::None;
    bool baking_ = false;
    std::vector<NavBakedMesh> built_;
    NavCrowd crowd_;
    // Raw pointers are safe: an agent leaves before it is destroyed, and the engine tears
    // objects down before its systems.
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace kw::engine

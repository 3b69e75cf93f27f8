#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/navigation/nav_build_input.hpp"

namespace kw::engine {

struct NavBuildResult;
struct NavMeshData;

// A tiled navigation mesh over static geometry. Copies share the same immutable mesh.
// Queries take world positions in metres and run on the calling (game) thread.
class NavMesh {
public:
    // An empty mesh: every query fails.
    NavMesh() = default;

    // Builds the mesh from boxes and raw triangles, its tiles on `threads` threads (0: one per
    // core); the mesh is the same for any number. On failure the result holds an empty mesh
    // and a one-line error (no walkable surface, bad settings, a tile that does not fit).
    static NavBuildResult build(std::span<const NavBox> boxes, const NavSettings& settings,
                                std::span<const NavTriangle> triangles = {}, int threads = 0);

    // True when the mesh has no walkable polygon.
    bool empty() const;
    int tile_count() const;
    int polygon_count() const;
    // The settings the mesh was built with (defaults for an empty mesh).
    const NavSettings& settings() const;

    // Closest point on the mesh within the box p ± search_extents (metres, each > 0).
    std::optional<glm::vec3> nearest_point(glm::vec3 p, glm::vec3 search_extents) const;

    // True when a mesh point lies within tolerance metres of p.
    bool is_on_mesh(glm::vec3 p, float tolerance) const;

    // Corners of the shortest walkable path, from the mesh point under `from` to the one
    // nearest `to`; a `to` off the mesh or unreachable ends at the nearest reachable point.
    // Empty when `from` is not within 1 m across / 2 m up or down of the mesh.
    std::vector<glm::vec3> find_path(glm::vec3 from, glm::vec3 to) const;

private:
    friend class NavCrowd;
    friend struct NavMeshAccess;
    explicit NavMesh(std::shared_ptr<NavMeshData> data) : data_(std::move(data)) {}

    std::shared_ptr<NavMeshData> data_;
};

// What is wrong with settings a mesh cannot be built from; empty when they are fine.
std::string nav_settings_error(const NavSettings& settings);

struct NavBuildResult {
    NavMesh mesh;
    std::string error;  // empty on success

    bool ok() const { return error.empty(); }
};

}  // namespace kw::engine

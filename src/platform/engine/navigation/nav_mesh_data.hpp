#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include "platform/engine/navigation/nav_build_input.hpp"
#include "platform/engine/navigation/nav_mesh.hpp"

namespace kw::engine {

struct DetourMeshFree {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryFree {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// A point on the mesh and the polygon it lies on.
struct NavMeshPoint {
    dtPolyRef polygon = 0;
    glm::vec3 point{0.0f};
};

// How far from a position its mesh point may be looked for: 1 m across, 2 m up or down.
inline constexpr glm::vec3 kPlacementExtents{1.0f, 2.0f, 1.0f};

// The built mesh and one query object over it, shared by the mesh's copies and its crowds.
struct NavMeshData {
    NavSettings settings;
    std::unique_ptr<dtNavMesh, DetourMeshFree> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryFree> query;
    dtQueryFilter filter;
    int tiles = 0;
    int polygons = 0;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    // Connected-part number of every polygon, by tile index then polygon index.
    std::vector<std::vector<int>> islands;

    // Numbers the connected parts of the mesh; call once all tiles are in.
    void label_islands();
    int island(dtPolyRef polygon) const;

    std::optional<NavMeshPoint> nearest(glm::vec3 p, glm::vec3 extents) const;
    // Nearest mesh point in boxes growing around p until one holds the whole mesh; island < 0
    // takes any polygon, else only polygons of that island.
    std::optional<NavMeshPoint> nearest_anywhere(glm::vec3 p, int island = -1) const;
    // The mesh point nearest target that can be walked to from start.
    std::optional<NavMeshPoint> reachable_goal(const NavMeshPoint& start, glm::vec3 target) const;
    // Polygon corridor from start to goal; the last polygon is the goal's when reachable.
    std::vector<dtPolyRef> corridor(const NavMeshPoint& start, const NavMeshPoint& goal) const;
    // Straight-path corners through a corridor, from `from` to `to` (clamped to the last
    // polygon when the corridor stops short of it).
    std::vector<glm::vec3> corners(glm::vec3 from, glm::vec3 to, const dtPolyRef* path,
                                   int count) const;
};

float path_length(const std::vector<glm::vec3>& corners);

// Sets up the query object and the islands once every tile is in; empty on success.
std::string finish_mesh_data(NavMeshData& data);

// The mesh behind a NavMesh, for the navigation code that builds, saves and loads it.
struct NavMeshAccess {
    static const std::shared_ptr<NavMeshData>& data(const NavMesh& mesh) { return mesh.data_; }
    static NavMesh wrap(std::shared_ptr<NavMeshData> data) { return NavMesh(std::move(data)); }
};

}  // namespace kw::engine

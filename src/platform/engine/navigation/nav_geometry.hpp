#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/navigation/nav_build_input.hpp"

class rcContext;
struct rcHeightfield;

namespace kw::engine {

// Input triangles in the flat layout the voxelizer reads, with per-triangle area ids and
// horizontal bounds for picking the triangles of a tile.
struct NavTriangleSoup {
    std::vector<float> vertices;       // x, y, z per vertex
    std::vector<int> indices;          // three per triangle
    std::vector<unsigned char> areas;  // one per triangle: walkable or null
    std::vector<glm::vec4> xz_bounds;  // min x, min z, max x, max z per triangle

    int triangle_count() const { return static_cast<int>(areas.size()); }
    void add(glm::vec3 a, glm::vec3 b, glm::vec3 c, unsigned char area);
};

// A box seen as a solid: the voxelizer only rasterizes surfaces, so the inside of a box would
// otherwise read as open space (a floor under a roof).
struct NavSolid {
    glm::vec3 center{0.0f};
    glm::quat inverse_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half_extents{0.0f};
    glm::vec4 xz_bounds{0.0f};  // min x, min z, max x, max z
};

// One voxelizing pass: triangles and solids merged into the heightfield with the same rule.
struct NavLayer {
    NavTriangleSoup triangles;
    std::vector<NavSolid> solids;

    bool empty() const { return triangles.areas.empty() && solids.empty(); }
};

// Walkable-candidate geometry and obstacle geometry, kept apart because obstacles are
// voxelized last and without merging into the walkable surfaces below them.
struct NavInputGeometry {
    NavLayer walkable;
    NavLayer obstacles;
    int walkable_triangles = 0;  // triangles flat enough to stand on
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

// Turns boxes and triangles into input geometry for a mesh of the given settings.
NavInputGeometry make_input_geometry(std::span<const NavBox> boxes,
                                     std::span<const NavTriangle> triangles,
                                     const NavSettings& settings);

// Adds, for every cell of the heightfield whose centre column passes through a solid, one
// unwalkable span covering the solid's extent in that column.
void rasterize_solids(rcContext& context, std::span<const NavSolid> solids, rcHeightfield& field,
                      int merge_threshold);

}  // namespace kw::engine

#pragma once

// What a navigation mesh is built from: the static geometry's boxes and triangles, with their
// areas, and the build settings.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kw::engine {

// What a piece of input geometry means to walking agents.
enum class NavArea {
    Walkable,  // its surfaces are walkable where flat enough
    Obstacle,  // never walkable; still blocks and carves the mesh
};

// An oriented box of the scene's static geometry.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half_extents{0.5f};  // metres, each > 0
    NavArea area = NavArea::Walkable;
};

// A triangle of raw input geometry (terrain, ramps) in world space, in either winding.
struct NavTriangle {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    glm::vec3 c{0.0f};
    NavArea area = NavArea::Walkable;
};

// Build parameters. The mesh is built for one agent size; agents of other sizes share it.
struct NavSettings {
    float agent_radius = 0.5f;  // metres; walls are kept this far from the walkable area
    float agent_height = 2.0f;  // metres of headroom an agent needs
    float max_climb = 0.4f;     // metres; steps up to this height are walkable
    float max_slope = 45.0f;    // degrees, [0, 90)
    float cell_size = 0.3f;     // metres, horizontal voxel size, > 0
    float cell_height = 0.2f;   // metres, vertical voxel size, > 0
    int tile_size = 128;        // cells per tile side, >= 16; grown for very large worlds
    float min_region_area = 6;  // square metres; smaller isolated islands are dropped
};

}  // namespace kw::engine

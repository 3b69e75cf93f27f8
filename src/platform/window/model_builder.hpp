#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/window/shape_meshes.hpp"

namespace kw::window {

// A vertex's colour in a model: `rgb` mixed with the instance's colour by `tint` (0 the fixed
// colour, 1 the instance's; a tint of 0.7 over black is the instance's colour at 70 %). So one
// mesh serves every uniform, the renderer's colour painting the cloth.
struct Paint {
    glm::vec3 rgb{0.0f};
    float tint = 0.0f;
};

// The instance's colour darkened to `shade`.
inline Paint cloth(float shade = 1.0f) {
    return {glm::vec3(0.0f), shade};
}
inline Paint fixed(glm::vec3 rgb) {
    return {rgb, 0.0f};
}

// Builds a low-poly model from a few solids, each placed by a matrix in the model's space
// (metres). Blocks are flat-shaded; tubes and ellipsoids are smooth across their faces.
class ModelBuilder {
public:
    // A block of height `height` along the local Y axis, centred on the origin of `at`: a
    // rectangle of `bottom` (x, z) at its foot narrowing or widening to `top` at its head.
    void block(const glm::mat4& at, glm::vec2 bottom, glm::vec2 top, float height, Paint paint);
    // A box of `size` centred on `at`.
    void box(const glm::mat4& at, glm::vec3 size, Paint paint);
    // A tapered block from `a` to `b` (a limb): `a_size` across at `a`, `b_size` at `b`, its
    // width (x) along the side of `side`.
    void limb(glm::vec3 a, glm::vec3 b, glm::vec2 a_size, glm::vec2 b_size, glm::vec3 side,
              Paint paint);
    // A capped tube along the local Z axis from z = 0 to `length`, radius `r0` at the start and
    // `r1` at the end, with `segments` sides.
    void tube(const glm::mat4& at, float r0, float r1, float length, int segments, Paint paint);
    // An ellipsoid of `radii` around the origin of `at`, `segments` around Y and `rings` from
    // pole to pole; with `dome` only its upper half, open underneath.
    void ellipsoid(const glm::mat4& at, glm::vec3 radii, int segments, int rings, Paint paint,
                   bool dome = false);

    int triangles() const { return static_cast<int>(indices_.size() / 3); }
    std::vector<ShapeVertex>& vertices() { return vertices_; }
    std::vector<unsigned>& indices() { return indices_; }

private:
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 inside,
              glm::vec4 paint);

    std::vector<ShapeVertex> vertices_;
    std::vector<unsigned> indices_;
};

}  // namespace kw::window

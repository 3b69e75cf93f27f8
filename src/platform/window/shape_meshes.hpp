#pragma once

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/window/gl.hpp"

namespace kw::window {

// One vertex of a mesh. `position.w` is the capsule half a vertex belongs to (+1 top, -1
// bottom, 0 elsewhere), so one capsule mesh serves every radius and height. `paint` mixes a
// colour of the vertex's own (rgb) with the instance's by its w: the unit shapes take the
// instance's colour alone.
struct ShapeVertex {
    glm::vec4 position;
    glm::vec3 normal;
    glm::vec4 paint{0.0f, 0.0f, 0.0f, 1.0f};
};

// Per-instance data of a batch: the model matrix (unit shape to world), colour, the material
// pattern and its parameters.
struct ShapeInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    // x: pattern, y: capsule radius, z: capsule half cylinder length, w: 1 when unlit.
    glm::vec4 params{0.0f};
    glm::vec3 size{1.0f};  // metres of the shape's box in its own axes, for the patterns
};

// The meshes the renderer instances. The unit shapes: a box of side 1, a sphere of diameter 1,
// a capsule of radius 1 (stretched by the instance), a plane of side 1 in XZ facing +Y, and a
// capped cylinder of diameter 1 and length 1 along Z (gun barrels and scopes). Then the models
// that renderers name instead of a shape, in metres (soldier_model.hpp).
enum class MeshKind {
    Box,
    Sphere,
    Capsule,
    Plane,
    Cylinder,
    SoldierTorsoTan,
    SoldierTorsoBlack,
    SoldierHead,
    SoldierHelmet,
    SoldierLeg,
    SoldierRifle
};
inline constexpr std::size_t kMeshKinds = 11;

// A vertex array holding one mesh and an instance buffer; draw() uploads instances and issues
// one instanced draw call.
class ShapeMesh {
public:
    explicit ShapeMesh(MeshKind kind);
    ~ShapeMesh();
    ShapeMesh(const ShapeMesh&) = delete;
    ShapeMesh& operator=(const ShapeMesh&) = delete;

    // One draw call for all of `instances`; none for an empty list.
    void draw(const ShapeInstance* instances, std::size_t count);

private:
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    GLuint instances_ = 0;
    GLsizei index_count_ = 0;
    std::size_t capacity_ = 0;
};

// The geometry of a mesh kind, for the meshes and tests.
void build_shape(MeshKind kind, std::vector<ShapeVertex>& vertices, std::vector<unsigned>& indices);

}  // namespace kw::window

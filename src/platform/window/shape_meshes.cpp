/*
 * Builds the triangle meshes of the simple shapes and draws many copies of one with a single
 * instanced call. build_shape fills vertex and index lists; the ShapeMesh constructor uploads them
 * once and records in a vertex array how the shader's inputs read both the mesh and a second
 * buffer of per-instance data. draw refills that second buffer and issues the call. Construction,
 * drawing and destruction all need the OpenGL context to be current.
 */
#include "platform/window/shape_meshes.hpp"

#include <cmath>
#include <numbers>

#include "platform/window/soldier_model.hpp"

namespace kw::window {
namespace {

// Makes a unit cube about the origin with 24 vertices, four to a face, since a corner shared by
// three faces could not carry three flat normals.
void add_box(std::vector<ShapeVertex>& v, std::vector<unsigned>& idx) {
    const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // Any axis across the normal will do for u; w then completes the face. For n = (1, 0, 0),
        // u is y and w is z, and the corners run counterclockwise seen from outside.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 w = glm::cross(n, u);
        const auto base = static_cast<unsigned>(v.size());
        for (int i = 0; i < 4; ++i) {
            const float a = (i == 0 || i == 3) ? -0.5f : 0.5f;
            const float b = (i < 2) ? -0.5f : 0.5f;
            v.push_back({glm::vec4(n * 0.5f + u * a + w * b, 0.0f), n});
        }
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

// A UV sphere of `radius`; with `capsule` the upper half carries w = +1 and the lower -1, and
// the equator ring is doubled so the cylinder between them stretches.
void add_sphere(std::vector<ShapeVertex>& v, std::vector<unsigned>& idx, float radius,
                bool capsule) {
    constexpr int kRings = 12;
    constexpr int kSegments = 20;
    const auto base = static_cast<unsigned>(v.size());
    int rows = 0;
    for (int r = 0; r <= kRings; ++r) {
        // Only the capsule's middle ring, r = 6 of 12, is made twice: first with w = +1, then with
        // -1. Both copies share their positions and normals, so the strip between them has no
        // height until the halves are moved apart.
        const int copies = (capsule && r == kRings / 2) ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            const float phi = std::numbers::pi_v<float> * static_cast<float>(r) / kRings;
            const float half = !capsule                                          ? 0.0f
                               : (r < kRings / 2 || (r == kRings / 2 && c == 0)) ? 1.0f
                                                                                 : -1.0f;
            // The last column repeats the first angle, so a strip closes without wrapping its
            // indices. That makes 21 vertices a row.
            for (int s = 0; s <= kSegments; ++s) {
                const float theta =
                    2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
                const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                                  std::sin(phi) * std::sin(theta));
                v.push_back({glm::vec4(n * radius, half), n});
            }
            ++rows;
        }
    }
    // Joins neighbouring rows. Counting the rows really made gives 12 strips for a sphere and 13
    // for a capsule, the additional one being the stretchable middle.
    const unsigned stride = kSegments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const unsigned a = base + static_cast<unsigned>(r) * stride + static_cast<unsigned>(s);
            const unsigned b = a + stride;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

void add_plane(std::vector<ShapeVertex>& v, std::vector<unsigned>& idx) {
    const glm::vec3 n(0, 1, 0);
    v.push_back({{-0.5f, 0, -0.5f, 0}, n});
    v.push_back({{0.5f, 0, -0.5f, 0}, n});
    v.push_back({{0.5f, 0, 0.5f, 0}, n});
    v.push_back({{-0.5f, 0, 0.5f, 0}, n});
    // These indices count from 0 rather than from v.size(), so the plane must be the first thing
    // in the lists; build_shape clears them beforehand.
    idx.insert(idx.end(), {0, 1, 2, 0, 2, 3});
}

// The axis runs along z, with radius 0.5 and length 1. The caps get rim vertices of their own
// because their normals point along the axis, not outwards.
void add_cylinder(std::vector<ShapeVertex>& v, std::vector<unsigned>& idx) {
    constexpr int kSegments = 16;
    const auto side = static_cast<unsigned>(v.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
        const glm::vec3 n(std::cos(theta), std::sin(theta), 0.0f);
        v.push_back({glm::vec4(n * 0.5f + glm::vec3(0, 0, -0.5f), 0.0f), n});
        v.push_back({glm::vec4(n * 0.5f + glm::vec3(0, 0, 0.5f), 0.0f), n});
    }
    for (unsigned s = 0; s < kSegments; ++s) {
        // The side's vertices come in pairs, back then front, so column s starts at 2 * s and the
        // next column at a + 2.
        const unsigned a = side + 2 * s;
        idx.insert(idx.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    for (const float z : {-0.5f, 0.5f}) {
        const glm::vec3 n(0, 0, z * 2.0f);
        const auto centre = static_cast<unsigned>(v.size());
        v.push_back({glm::vec4(0, 0, z, 0), n});
        for (int s = 0; s <= kSegments; ++s) {
            const float theta =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            v.push_back({glm::vec4(0.5f * std::cos(theta), 0.5f * std::sin(theta), z, 0), n});
        }
        // Starts at 1 because centre + 0 is the middle point. At s = 16 the triangle ends on
        // centre + 17, the repeat of the first angle.
        for (unsigned s = 1; s <= kSegments; ++s) {
            if (z > 0)
                idx.insert(idx.end(), {centre, centre + s, centre + s + 1});
            else
                idx.insert(idx.end(), {centre, centre + s + 1, centre + s});
        }
    }
}

}  // namespace

void build_shape(MeshKind kind, std::vector<ShapeVertex>& vertices,
                 std::vector<unsigned>& indices) {
    // Whatever the caller's lists held is dropped, so the result contains one shape only.
    vertices.clear();
    indices.clear();
    switch (kind) {
        case MeshKind::Box:
            add_box(vertices, indices);
            break;
        case MeshKind::Sphere:
            add_sphere(vertices, indices, 0.5f, false);
            break;
        case MeshKind::Capsule:
            // Radius 1 here against the sphere's 0.5: the sphere fits the unit box, the capsule's
            // ends do not.
            add_sphere(vertices, indices, 1.0f, true);
            break;
        case MeshKind::Plane:
            add_plane(vertices, indices);
            break;
        case MeshKind::Cylinder:
            add_cylinder(vertices, indices);
            break;
        default: {
            // Kinds without a case above go to build_model, so a new simple shape needs a case of
            // its own.
            ModelBuilder model;
            build_model(kind, model);
            vertices = std::move(model.vertices());
            indices = std::move(model.indices());
            break;
        }
    }
}

ShapeMesh::ShapeMesh(MeshKind kind) {
    std::vector<ShapeVertex> vertices;
    std::vector<unsigned> indices;
    build_shape(kind, vertices, indices);
    // The lists die with the constructor; draw needs just this count.
    index_count_ = static_cast<GLsizei>(indices.size());

    glGenVertexArrays(1, &vao_);
    // Bound first, because the attribute setup and the index buffer binding below are stored in
    // it.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(ShapeVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<void*>(offsetof(ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<void*>(offsetof(ShapeVertex, normal)));
    // Slots 2 to 8 belong to the per-instance data, so the paint takes 9. The slot numbers must
    // agree with the vertex shader's inputs.
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex),
                          reinterpret_cast<void*>(offsetof(ShapeVertex, paint)));
    glGenBuffers(1, &indices_);
    // The vertex array remembers this binding, which is why draw does not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);

    glGenBuffers(1, &instances_);
    // Each attribute pointer records the buffer bound at that moment, so this must precede the
    // calls below. The buffer has no storage yet; draw supplies it.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ShapeInstance));
    // A matrix input occupies four slots, one per column: column 2 goes to slot 4, 32 bytes into
    // the model.
    for (GLuint col = 0; col < 4; ++col) {
        glEnableVertexAttribArray(2 + col);
        glVertexAttribPointer(
            2 + col, 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<void*>(offsetof(ShapeInstance, model) + col * sizeof(glm::vec4)));
        // A divisor of 1 advances the value once per instance instead of once per vertex.
        glVertexAttribDivisor(2 + col, 1);
    }
    const std::pair<GLuint, std::size_t> extra[] = {{6, offsetof(ShapeInstance, color)},
                                                    {7, offsetof(ShapeInstance, params)}};
    for (auto [slot, offset] : extra) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        glVertexAttribDivisor(slot, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ShapeInstance, size)));
    glVertexAttribDivisor(8, 1);
    // Unbound so that later index buffer or attribute calls elsewhere cannot alter this mesh.
    glBindVertexArray(0);
}

ShapeMesh::~ShapeMesh() {
    glDeleteBuffers(1, &instances_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vao_);
}

// The caller chooses the shader program beforehand; nothing here sets one.
void ShapeMesh::draw(const ShapeInstance* instances, std::size_t count) {
    if (count == 0)
        return;
    glBindVertexArray(vao_);
    // The array buffer binding is not part of the vertex array, so it has to be set again before
    // uploading.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(ShapeInstance));
    // Capacity counts instances, not bytes, and never shrinks. Drawing 100, then 40, then 120
    // allocates, reuses and allocates again. The buffer keeps its name, so the recorded attribute
    // pointers stay valid.
    if (count > capacity_) {
        glBufferData(GL_ARRAY_BUFFER, bytes, instances, GL_STREAM_DRAW);
        capacity_ = count;
    } else {
        // Older instances may remain past the new ones, but the count passed below keeps them from
        // being drawn.
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
    }
    // The null pointer means offset 0 in the bound index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, index_count_, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace kw::window

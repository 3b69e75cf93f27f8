#include "platform/window/soldier_model.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace kw::window {
namespace {

// Every face of a solid points away from its middle, or the lit side of a soldier would go dark.
TEST(ModelBuilder, FacesOfEverySolidPointOutwards) {
    const glm::mat4 turned =
        glm::rotate(glm::translate(glm::mat4(1.0f), {1, 2, 3}), 0.7f, glm::vec3(1, 1, 0));
    struct Case {
        const char* name;
        void (*build)(ModelBuilder&, const glm::mat4&);
        glm::vec3 middle;  // in the solid's own space
    };
    const Case cases[] = {
        {"tapered block",
         [](ModelBuilder& m, const glm::mat4& at) {
             m.block(at, {0.3f, 0.2f}, {0.1f, 0.4f}, 0.5f, cloth());
         },
         {0, 0, 0}},
        {"tube",
         [](ModelBuilder& m, const glm::mat4& at) { m.tube(at, 0.05f, 0.02f, 0.4f, 6, cloth()); },
         {0, 0, 0.2f}},
        {"ellipsoid",
         [](ModelBuilder& m, const glm::mat4& at) {
             m.ellipsoid(at, {0.1f, 0.2f, 0.3f}, 8, 6, cloth());
         },
         {0, 0, 0}},
        {"limb",
         [](ModelBuilder& m, const glm::mat4& at) {
             m.limb(glm::vec3(at * glm::vec4(0, 0, 0, 1)),
                    glm::vec3(at * glm::vec4(0.3f, -0.2f, 0, 1)), {0.1f, 0.1f}, {0.05f, 0.06f},
                    {0, 0, 1}, cloth());
         },
         {0.15f, -0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder m;
        c.build(m, turned);
        ASSERT_GT(m.triangles(), 0);
        const glm::vec3 middle(turned * glm::vec4(c.middle, 1.0f));
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const glm::vec3 a(v[idx[i]].position), b(v[idx[i + 1]].position),
                cc(v[idx[i + 2]].position);
            const glm::vec3 centroid = (a + b + cc) / 3.0f;
            const glm::vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
            EXPECT_GT(glm::dot(n, centroid - middle), 0.0f) << "triangle " << i / 3;
        }
    }
}

// What a standing soldier is made of, at the offsets its template gives each part, and what
// the part is hit as.
struct Part {
    const char* model;
    glm::vec3 at;
};
constexpr glm::vec3 kHead{0, 1.62f, 0};
constexpr Part kBody[] = {{"soldier_torso_tan", {0, 1.2f, 0}},
                          {"soldier_torso_black", {0, 1.2f, 0}},
                          {"soldier_leg", {-0.12f, 0.45f, 0}},
                          {"soldier_leg", {0.12f, 0.45f, 0}}};
constexpr Part kHeadParts[] = {{"soldier_head", kHead},
                               {"soldier_helmet", kHead + glm::vec3(0, 0.14f, 0)}};

std::vector<glm::vec3> points(const Part& part) {
    const auto kind = model_mesh(part.model);
    EXPECT_TRUE(kind.has_value()) << part.model;
    std::vector<ShapeVertex> v;
    std::vector<unsigned> idx;
    build_shape(kind.value_or(MeshKind::Box), v, idx);
    std::vector<glm::vec3> out;
    for (const ShapeVertex& s : v)
        out.push_back(glm::vec3(s.position) + part.at);
    return out;
}

// A soldier is drawn where he is hit: the head and helmet around the head's collider (the
// helmet a few centimetres proud of it), the torso and legs inside the body's capsule, so a
// shot at what the player sees hits the zone it looks like it hits.
TEST(SoldierModel, EachPartLiesInsideTheZoneItIsHitAs) {
    for (const Part& part : kHeadParts) {
        SCOPED_TRACE(part.model);
        for (const glm::vec3& p : points(part))
            EXPECT_LT(glm::distance(p, kHead), 0.15f + 0.05f);
    }
    for (const Part& part : kBody) {
        SCOPED_TRACE(part.model);
        for (const glm::vec3& p : points(part)) {
            EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 0.35f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LT(p.y, kHead.y);
        }
    }
}

// The whole soldier stays low-poly: he is drawn dozens of times a frame, and three times (the
// shadow, the depth and the colour pass).
TEST(SoldierModel, ASoldierIsAFewHundredTriangles) {
    int triangles = 0;
    for (const char* model : {"soldier_torso_tan", "soldier_head", "soldier_helmet", "soldier_leg",
                              "soldier_leg", "soldier_rifle"}) {
        std::vector<ShapeVertex> v;
        std::vector<unsigned> idx;
        build_shape(*model_mesh(model), v, idx);
        ASSERT_FALSE(idx.empty()) << model;
        triangles += static_cast<int>(idx.size() / 3);
    }
    EXPECT_LT(triangles, 900);
    EXPECT_FALSE(model_mesh("soldier_tail").has_value());
    EXPECT_FALSE(model_mesh("").has_value());
}

// The rifle's arms turn with it about the shoulders' line: the shoulder ends stay put whatever
// the rifle's pitch, so raising it to aim never tears an arm from the torso.
TEST(SoldierModel, TheArmsShouldersSitOnTheRiflesPitchLine) {
    std::vector<ShapeVertex> v;
    std::vector<unsigned> idx;
    build_shape(MeshKind::SoldierRifle, v, idx);
    // The pitch line runs along X through (y, z) = (0, -0.15) of the rifle's space; the right
    // shoulder lies just right of the gun (x = 0), the left across the chest.
    int shoulders[2] = {0, 0};
    for (const ShapeVertex& s : v) {
        if (glm::length(glm::vec2(s.position.y, s.position.z + 0.15f)) > 0.075f)
            continue;
        if (s.position.x > 0.03f)
            ++shoulders[0];
        else if (s.position.x < -0.3f)
            ++shoulders[1];
    }
    EXPECT_GE(shoulders[0], 4);
    EXPECT_GE(shoulders[1], 4);
}

}  // namespace
}  // namespace kw::window

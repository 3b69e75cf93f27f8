#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/navigation/nav_mesh.hpp"

namespace kw::engine::testing {

// A flat walkable floor of size × size metres, its top at y = 0, centred on the origin.
inline NavBox floor_box(float size) {
    return {glm::vec3(0.0f, -0.5f, 0.0f), glm::quat(1, 0, 0, 0),
            glm::vec3(size / 2, 0.5f, size / 2), NavArea::Walkable};
}

// A 3 m high, 0.5 m thick obstacle wall along z across the middle of the floor.
inline NavBox wall_box(float half_length) {
    return {glm::vec3(0.0f, 1.5f, 0.0f), glm::quat(1, 0, 0, 0), glm::vec3(0.25f, 1.5f, half_length),
            NavArea::Obstacle};
}

inline NavBox crate_box(glm::vec3 center, glm::vec3 half, NavArea area,
                        glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    return {center, rotation, half, area};
}

// The 20 m floor split by a 12 m wall: the way round is through 4 m gaps at both ends.
inline NavMesh wall_scene() {
    const std::vector<NavBox> boxes = {floor_box(20.0f), wall_box(6.0f)};
    return NavMesh::build(boxes, NavSettings{}).mesh;
}

// Whether the segment a-b crosses the rectangle |x - c.x| <= h.x, |z - c.z| <= h.z.
inline bool crosses_rect(glm::vec3 a, glm::vec3 b, glm::vec2 c, glm::vec2 h) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec2 p(a.x, a.z);
    const glm::vec2 d(b.x - a.x, b.z - a.z);
    for (int i = 0; i < 2; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (std::abs(p[i] - c[i]) > h[i])
                return false;
            continue;
        }
        float lo = (c[i] - h[i] - p[i]) / d[i];
        float hi = (c[i] + h[i] - p[i]) / d[i];
        if (lo > hi)
            std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
        if (t0 > t1)
            return false;
    }
    return true;
}

inline float length_of(const std::vector<glm::vec3>& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i)
        total += glm::distance(path[i - 1], path[i]);
    return total;
}

}  // namespace kw::engine::testing

#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace kw::engine {

// One debug shape in world space, metres.
struct DebugShape {
    enum class Kind { Line, Sphere, Text };
    Kind kind = Kind::Line;
    glm::vec3 a{0.0f};  // line start, sphere centre, where a text is centred
    glm::vec3 b{0.0f};  // line end
    float radius = 0.0f;
    glm::vec4 color{1.0f};
    std::string text;  // a Text shape's label, one line
};

// Debug shapes of one frame: the first shape added in a new frame drops those of the last, so
// shapes added during a frame's hooks and by the gizmo pass after it are drawn together.
class DebugDrawList {
public:
    void line(std::uint64_t frame, glm::vec3 a, glm::vec3 b, glm::vec4 color);
    // A wire sphere; negative radii count as 0.
    void sphere(std::uint64_t frame, glm::vec3 center, float radius, glm::vec4 color);
    // A label drawn facing the camera, centred on `at`.
    void text(std::uint64_t frame, glm::vec3 at, std::string text, glm::vec4 color);
    // The shapes added during `frame`; empty for any other frame.
    const std::vector<DebugShape>& shapes(std::uint64_t frame) const;

private:
    void begin(std::uint64_t frame);
    std::uint64_t frame_ = 0;
    std::vector<DebugShape> shapes_;
};

}  // namespace kw::engine

// Painting with signed distances: shapes are distance functions (negative inside), layered over
// one another with a one-pixel antialiased edge. Shared by the window icon and the interface's
// icon sheet.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace kw::icon {

struct Rgba {
    float r, g, b, a;
};

struct Point {
    float x, y;
};

// `above` composited over `below` (straight alpha).
inline Rgba over(Rgba below, Rgba above) {
    const float a = above.a + below.a * (1.0f - above.a);
    if (a <= 0.0f)
        return {0, 0, 0, 0};
    auto mix = [&](float x, float y) { return (y * above.a + x * below.a * (1.0f - above.a)) / a; };
    return {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b), a};
}

// Coverage of a shape edge at signed distance `d`, one pixel of `pixel` wide.
inline float coverage(float d, float pixel) {
    return std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
}

// Lays `color` over `c` where the shape of distance `d` is.
inline Rgba layer(Rgba c, float d, Rgba color, float pixel) {
    color.a *= coverage(d, pixel);
    return over(c, color);
}

inline float circle(Point p, Point centre, float radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

// A box of half sizes `hx`, `hy` about `centre` with corners rounded by `radius`.
inline float box(Point p, Point centre, float hx, float hy, float radius) {
    const float qx = std::abs(p.x - centre.x) - (hx - radius);
    const float qy = std::abs(p.y - centre.y) - (hy - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A stroke `half_width` either side of the segment a-b, with round ends.
inline float segment(Point p, Point a, Point b, float half_width) {
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float wx = p.x - a.x;
    const float wy = p.y - a.y;
    const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(wx - ex * h, wy - ey * h) - half_width;
}

// A closed polygon, corners in order (either winding).
inline float polygon(Point p, const std::vector<Point>& v) {
    float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    float s = 1.0f;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x;
        const float ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x;
        const float wy = p.y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        const float bx = wx - ex * h;
        const float by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

// A five-pointed star about `centre`, point up (y grows downwards).
inline float star(Point p, Point centre, float outer, float inner) {
    std::vector<Point> corners;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float angle = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return polygon(p, corners);
}

// The part of a ring (radius `radius`, `half_width` thick) within `half_angle` radians of the
// direction `facing` (radians, 0 along +x, y down).
inline float arc(Point p, Point centre, float radius, float half_width, float facing,
                 float half_angle) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    float delta = std::atan2(dy, dx) - facing;
    delta = std::atan2(std::sin(delta), std::cos(delta));
    if (std::abs(delta) <= half_angle)
        return std::abs(std::hypot(dx, dy) - radius) - half_width;
    const float side = delta > 0.0f ? facing + half_angle : facing - half_angle;
    const Point end{centre.x + radius * std::cos(side), centre.y + radius * std::sin(side)};
    return std::hypot(p.x - end.x, p.y - end.y) - half_width;
}

inline float unite(std::initializer_list<float> ds) {
    return std::min(ds);
}

inline float cut(float d, float away) {
    return std::max(d, -away);
}

// Writes `rgba` (width x height, rows from the top) as a PNG; false when it cannot.
bool write_png(const std::string& file, int width, int height,
               const std::vector<unsigned char>& rgba);

// The 8-bit RGBA of a painted colour.
inline void store(Rgba c, unsigned char* out) {
    const auto byte = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    out[0] = byte(c.r);
    out[1] = byte(c.g);
    out[2] = byte(c.b);
    out[3] = byte(c.a);
}

}  // namespace kw::icon

/*
 * Flattens a city's node tree into world-space boxes once, in the constructor, then answers
 * questions of sight and walking by testing those boxes in turn. blocked cuts a segment against
 * the boxes, while clear_walk samples clear_ground along the way. The list does not change after
 * construction, so the planner can hold pointers into it.
 */
#include "mission_tool/world_boxes.hpp"

#include <algorithm>
#include <cmath>

namespace kw::mission_tool {
namespace {

constexpr double kHeadHeight = 2.0;

// Keeps the stretch of the segment, as fractions from 0 to 1, that lies between the box's faces on
// the axes tested so far. Going from x = 0 to 10 past a box at 4 to 6 leaves 0.4 to 0.6. Once the
// stretch is empty the box is missed; merely touching a face counts as a hit.
bool segment_hits(const WorldBox& box, const Vec3& a, const Vec3& b) {
    const double from[3] = {a.x, a.y, a.z};
    const double to[3] = {b.x, b.y, b.z};
    const double lo[3] = {box.min.x, box.min.y, box.min.z};
    const double hi[3] = {box.max.x, box.max.y, box.max.z};
    double enter = 0.0;
    double leave = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = to[axis] - from[axis];
        // With no movement along this axis the division below would fail; the segment is between
        // the two faces all the way or not at all.
        if (std::abs(d) < 1e-12) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis])
                return false;
            continue;
        }
        double t0 = (lo[axis] - from[axis]) / d;
        double t1 = (hi[axis] - from[axis]) / d;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

}  // namespace

WorldBoxes::WorldBoxes(const level_tool::Node& city) {
    add(city, {});
}

void WorldBoxes::add(const level_tool::Node& node, const Vec3& origin) {
    // Positions are relative to the parent, so they add up down the tree; a box is centred on its
    // node.
    const Vec3 at{origin.x + node.position.x, origin.y + node.position.y,
                  origin.z + node.position.z};
    if (node.box) {
        const Vec3& s = node.box->size;
        boxes_.push_back({{at.x - s.x / 2, at.y - s.y / 2, at.z - s.z / 2},
                          {at.x + s.x / 2, at.y + s.y / 2, at.z + s.z / 2},
                          node.box->navigation == level_tool::NavRole::walkable});
    }
    for (const auto& child : node.children)
        add(child, at);
}

bool WorldBoxes::blocked(const Vec3& a, const Vec3& b) const {
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [&](const WorldBox& box) { return segment_hits(box, a, b); });
}

bool WorldBoxes::clear_ground(double x, double z, double margin) const {
    // Boxes whose underside is at head height or above do not count. The comparisons are strict: a
    // point exactly `margin` away is clear.
    return std::none_of(boxes_.begin(), boxes_.end(), [&](const WorldBox& box) {
        return box.min.y < kHeadHeight && x > box.min.x - margin && x < box.max.x + margin &&
               z > box.min.z - margin && z < box.max.z + margin;
    });
}

bool WorldBoxes::clear_walk(double ax, double az, double bx, double bz, double margin) const {
    const double length = std::hypot(bx - ax, bz - az);
    // Samples lie at most 0.5 apart, both ends included: a walk of 20 takes 40 steps and 41
    // checks. At least one step keeps the division below valid when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / 0.5)));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        if (!clear_ground(ax + (bx - ax) * t, az + (bz - az) * t, margin))
            return false;
    }
    return true;
}

}  // namespace kw::mission_tool

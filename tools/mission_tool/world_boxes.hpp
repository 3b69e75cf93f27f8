#pragma once

#include <vector>

#include "level_tool/city_plan.hpp"

namespace kw::mission_tool {

using level_tool::Vec3;

// An axis-aligned box of the city in world coordinates (the city's boxes are never turned).
struct WorldBox {
    Vec3 min;
    Vec3 max;
    bool building = false;  // a building body, whose top is a roof to stand on
};

// The city's boxes, as seen from the scene's origin.
class WorldBoxes {
public:
    explicit WorldBoxes(const level_tool::Node& city);

    const std::vector<WorldBox>& boxes() const { return boxes_; }
    // Whether the segment from `a` to `b` passes through any box.
    bool blocked(const Vec3& a, const Vec3& b) const;
    // Whether nothing stands within `margin` of the ground point (x, z) up to head height.
    bool clear_ground(double x, double z, double margin) const;
    // Whether a straight walk on the ground from a to b keeps `margin` from every box.
    bool clear_walk(double ax, double az, double bx, double bz, double margin) const;

private:
    void add(const level_tool::Node& node, const Vec3& origin);

    std::vector<WorldBox> boxes_;
};

}  // namespace kw::mission_tool

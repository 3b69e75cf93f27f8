/*
 * Answers ray and point queries over placed shapes with a binary tree of world-space boxes. The
 * build pads every shape's bounds, then splits the shape array recursively, reordering it in place
 * so that a leaf is a plain range of it. Nodes lie in depth-first order, which lets an inner node
 * store one child index. Queries walk the tree with a small local stack, skip boxes that cannot
 * matter and leave the exact answer to signed_distance and ray_entry in the shape's own frame.
 * They write only to locals and the caller's output.
 */
#include "platform/engine/physics/static_bvh.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <limits>

namespace kw::engine {

namespace {

// Testing a few shapes costs less than descending to them (and building the nodes).
constexpr std::size_t kLeafShapes = 2;
// A walk pops one node and pushes at most two, so the stack holds about one entry per level. With
// at most kSahDepth uneven levels and then halving of a 32-bit count, the depth stays near 72,
// well below this size. Raising kSahDepth means checking this again, as the pushes are not
// bounds-checked.
constexpr int kMaxStack = 128;
// Below this depth splits are chosen by surface area; deeper ones halve, which bounds the depth
// whatever the shapes.
constexpr int kSahDepth = 40;
// Rays that graze a face must not miss its bounds by a rounding.
constexpr float kBoundsPad = 1e-3f;

// Half the size of the world box around a turned shape. Each local axis adds the absolute value of
// its world direction times its reach: a box with half extents of 1 turned 45 degrees about y
// reaches 0.707 + 0.707 = 1.414 along x. A capsule is its segment along local y, grown by the
// radius on all sides.
glm::vec3 half_size(const StaticShape& s) {
    const ShapeDims& d = s.dims;
    switch (d.kind) {
        case ShapeKind::Box:
            return glm::abs(s.axes[0]) * d.half_extents.x + glm::abs(s.axes[1]) * d.half_extents.y +
                   glm::abs(s.axes[2]) * d.half_extents.z;
        case ShapeKind::Sphere:
            return glm::vec3(d.radius);
        case ShapeKind::Capsule:
            return glm::abs(s.axes[1]) * d.half_segment + glm::vec3(d.radius);
    }
    return glm::vec3(0.0f);
}

// Half the surface area, which is enough because costs are only compared with each other. Inverted
// bounds, as an empty bin has, clamp to zero.
float area(glm::vec3 lo, glm::vec3 hi) {
    const glm::vec3 e = glm::max(hi - lo, glm::vec3(0.0f));
    return e.x * e.y + e.y * e.z + e.z * e.x;
}

constexpr int kBins = 16;

// The clamp takes in the topmost centre, which lands one past the end: with centres from 0 to 8
// the scale is 2, so 3.1 falls in bin 6 and 8 gives 16, clamped to 15.
int bin_of(float centre, float lo, float scale) {
    return std::clamp(static_cast<int>((centre - lo) * scale), 0, kBins - 1);
}

// The cheapest split by surface area over binned centres: shapes in bins up to `bin` of `axis`
// go left. No axis when every centre coincides.
struct Split {
    int axis = -1;
    int bin = 0;
    float cost = std::numeric_limits<float>::max();
};

template <typename It>
Split best_split(It first, It last, glm::vec3 centre_lo, glm::vec3 centre_hi) {
    struct Bin {
        glm::vec3 lo{std::numeric_limits<float>::max()};
        glm::vec3 hi{-std::numeric_limits<float>::max()};
        int count = 0;
    };
    Split best;
    for (int axis = 0; axis < 3; ++axis) {
        const float extent = centre_hi[axis] - centre_lo[axis];
        if (!(extent > 0.0f))
            continue;
        const float scale = static_cast<float>(kBins) / extent;
        Bin bins[kBins];
        for (It it = first; it != last; ++it) {
            Bin& b = bins[bin_of(it->centre[axis], centre_lo[axis], scale)];
            b.lo = glm::min(b.lo, it->lo);
            b.hi = glm::max(b.hi, it->hi);
            ++b.count;
        }
        // Two sweeps price every cut in linear time. left_cost[i] is area times count for bins 0
        // to i; the sweep from the right then adds the cost of bins i and up to left_cost[i - 1],
        // so the cut recorded is i - 1.
        float left_cost[kBins];
        Bin left;
        for (int i = 0; i < kBins - 1; ++i) {
            left.lo = glm::min(left.lo, bins[i].lo);
            left.hi = glm::max(left.hi, bins[i].hi);
            left.count += bins[i].count;
            left_cost[i] =
                left.count > 0 ? area(left.lo, left.hi) * static_cast<float>(left.count) : 0.0f;
        }
        Bin right;
        for (int i = kBins - 1; i > 0; --i) {
            right.lo = glm::min(right.lo, bins[i].lo);
            right.hi = glm::max(right.hi, bins[i].hi);
            right.count += bins[i].count;
            // A cut with all the shapes on one side separates nothing.
            if (right.count == 0 || right.count == static_cast<int>(last - first))
                continue;
            const float cost =
                left_cost[i - 1] + area(right.lo, right.hi) * static_cast<float>(right.count);
            if (cost < best.cost)
                best = {axis, i - 1, cost};
        }
    }
    return best;
}

bool accepts(const StaticShape& s, std::uint32_t mask, bool include_triggers) {
    return (s.layer_bit & mask) != 0 && (include_triggers || !s.trigger);
}

// The axes are orthonormal, so three dot products undo the rotation and lengths are kept.
// Distances along a ray are therefore the same in both frames.
glm::vec3 to_local(const StaticShape& s, glm::vec3 v) {
    return {glm::dot(s.axes[0], v), glm::dot(s.axes[1], v), glm::dot(s.axes[2], v)};
}

glm::vec3 to_world(const StaticShape& s, glm::vec3 v) {
    return s.axes[0] * v.x + s.axes[1] * v.y + s.axes[2] * v.z;
}

// A ray with its reciprocal direction; axis-parallel rays get a huge finite reciprocal so that
// the slab products never turn into 0 * infinity.
struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;
    glm::vec3 inverse;

    Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(d) {
        for (int i = 0; i < 3; ++i) {
            inverse[i] = std::abs(d[i]) > 1e-30f ? 1.0f / d[i] : std::copysign(1e30f, d[i]);
        }
    }

    // Where the ray enters the box, if it does before max_t.
    bool enters(glm::vec3 lo, glm::vec3 hi, float max_t, float& enter) const {
        // Per axis, the distances at which the ray crosses the two planes; the ray is in the box
        // while it is between all three pairs. An origin inside gives an enter of 0. The
        // comparison includes equality, so a limit of 0 still passes boxes around the origin,
        // which nearest() relies on.
        const glm::vec3 t0 = (lo - origin) * inverse;
        const glm::vec3 t1 = (hi - origin) * inverse;
        const glm::vec3 near = glm::min(t0, t1);
        const glm::vec3 far = glm::max(t0, t1);
        enter = std::max(std::max(near.x, near.y), std::max(near.z, 0.0f));
        const float leave = std::min(std::min(far.x, far.y), std::min(far.z, max_t));
        return enter <= leave;
    }
};

// Entry of a ray into a shape, or whether the shape holds its origin.
struct ShapeMeet {
    bool holds = false;
    std::optional<StaticHit> hit;
};

ShapeMeet meet_shape(const StaticShape& s, const Ray& ray, float max_t) {
    const glm::vec3 local_origin = to_local(s, ray.origin - s.centre);
    // A point exactly on the surface counts as outside, which also meets ray_entry's condition
    // that the ray starts at a signed distance of at least zero.
    if (signed_distance(s.dims, local_origin) < 0.0f)
        return {true, std::nullopt};
    const glm::vec3 local_direction = to_local(s, ray.direction);
    const auto entry = ray_entry(s.dims, local_origin, local_direction, max_t);
    if (!entry)
        return {};
    return {false, StaticHit{s.index, entry->distance, glm::normalize(to_world(s, entry->normal))}};
}

// Walks the nodes the ray enters before the current limit, nearer child first; visit(shape)
// returns the new limit.
template <typename Node, typename Visit>
void walk_ray(const std::vector<Node>& nodes, const std::vector<StaticShape>& shapes,
              const Ray& ray, float max_t, Visit visit) {
    if (nodes.empty())
        return;
    struct Entry {
        std::uint32_t node;
        float enter;
    };
    Entry stack[kMaxStack];
    int top = 0;
    float enter = 0.0f;
    if (!ray.enters(nodes[0].lo, nodes[0].hi, max_t, enter))
        return;
    stack[top++] = {0, enter};
    while (top > 0) {
        const Entry e = stack[--top];
        // The limit may have shrunk since this node was pushed.
        if (e.enter > max_t)
            continue;
        const Node& node = nodes[e.node];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                max_t = visit(shapes[i], max_t);
            continue;
        }
        const std::uint32_t left = e.node + 1;
        const std::uint32_t right = node.first;
        float enter_left = 0.0f;
        float enter_right = 0.0f;
        const bool hit_left = ray.enters(nodes[left].lo, nodes[left].hi, max_t, enter_left);
        const bool hit_right = ray.enters(nodes[right].lo, nodes[right].hi, max_t, enter_right);
        if (hit_left && hit_right) {
            // The farther child goes on the stack first so that the nearer one is popped next; a
            // hit there can then rule out the farther one.
            if (enter_left <= enter_right) {
                stack[top++] = {right, enter_right};
                stack[top++] = {left, enter_left};
            } else {
                stack[top++] = {left, enter_left};
                stack[top++] = {right, enter_right};
            }
        } else if (hit_left) {
            stack[top++] = {left, enter_left};
        } else if (hit_right) {
            stack[top++] = {right, enter_right};
        }
    }
}

}  // namespace

// Replaces any earlier tree. The shapes are reordered while building, so a shape is known
// afterwards by its index field and not by its place in the array.
void StaticBvh::build(std::vector<StaticShape> shapes) {
    shapes_ = std::move(shapes);
    nodes_.clear();
    for (StaticShape& s : shapes_) {
        const glm::vec3 half = half_size(s) + glm::vec3(kBoundsPad);
        s.lo = s.centre - half;
        s.hi = s.centre + half;
    }
    if (shapes_.empty())
        return;
    // Every leaf holds at least one shape, so n shapes need at most 2n - 1 nodes.
    nodes_.reserve(2 * shapes_.size());
    build_node(0, shapes_.size(), 0);
}

// Builds the subtree over shapes [begin, end) and returns its node. The node is appended before
// its children, which puts the left child at index + 1, where the walks expect it. Nodes are
// reached by index, not by reference, since the recursion appends to the same vector.
std::uint32_t StaticBvh::build_node(std::size_t begin, std::size_t end, int depth) {
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(-std::numeric_limits<float>::max());
    for (std::size_t i = begin; i < end; ++i) {
        lo = glm::min(lo, shapes_[i].lo);
        hi = glm::max(hi, shapes_[i].hi);
    }
    nodes_[index].lo = lo;
    nodes_[index].hi = hi;
    const std::size_t count = end - begin;
    auto make_leaf = [&] {
        nodes_[index].first = static_cast<std::uint32_t>(begin);
        nodes_[index].count = static_cast<std::uint32_t>(count);
        return index;
    };
    if (count <= kLeafShapes)
        return make_leaf();

    const auto first = shapes_.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = shapes_.begin() + static_cast<std::ptrdiff_t>(end);
    glm::vec3 centre_lo(std::numeric_limits<float>::max());
    glm::vec3 centre_hi(-std::numeric_limits<float>::max());
    for (auto it = first; it != last; ++it) {
        centre_lo = glm::min(centre_lo, it->centre);
        centre_hi = glm::max(centre_hi, it->centre);
    }
    const Split split = depth < kSahDepth ? best_split(first, last, centre_lo, centre_hi) : Split{};
    auto middle = first;
    if (split.axis >= 0) {
        // Must be the same scale and binning as in best_split, or shapes could land on the other
        // side of the cut than the one that was priced.
        const float scale =
            static_cast<float>(kBins) / (centre_hi[split.axis] - centre_lo[split.axis]);
        middle = std::partition(first, last, [&](const StaticShape& s) {
            return bin_of(s.centre[split.axis], centre_lo[split.axis], scale) <= split.bin;
        });
    }
    if (middle == first || middle == last) {
        // Centres that all coincide, or deep in the tree: halve along the widest axis.
        const glm::vec3 extent = hi - lo;
        const int axis =
            extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
        // More than kLeafShapes shapes are left here, so both halves are non-empty and the
        // recursion ends: 5 shapes split into 2 and 3. Breaking ties by slot gives equal centres a
        // definite order, so which shapes go to which half does not depend on their order in the
        // array.
        middle = first + static_cast<std::ptrdiff_t>(count / 2);
        std::nth_element(first, middle, last, [axis](const StaticShape& a, const StaticShape& b) {
            return a.centre[axis] < b.centre[axis] ||
                   (a.centre[axis] == b.centre[axis] && a.index < b.index);
        });
    }
    const std::size_t mid = begin + static_cast<std::size_t>(middle - first);
    build_node(begin, mid, depth + 1);
    nodes_[index].first = build_node(mid, end, depth + 1);
    return index;
}

// Each accepted hit becomes the new limit, and ray_entry reports only closer ones, so the last hit
// kept is the nearest. A shape that holds the origin overrides hits, and among such shapes the
// lowest slot wins; once one is known, higher slots are skipped without an exact test.
StaticNearest StaticBvh::nearest(glm::vec3 origin, glm::vec3 direction, float max_distance,
                                 std::uint32_t mask, bool include_triggers) const {
    // Shapes that hold the origin have bounds the ray enters at 0, so a shrinking limit never
    // skips them.
    StaticNearest found;
    const Ray ray(origin, direction);
    walk_ray(nodes_, shapes_, ray, max_distance, [&](const StaticShape& s, float limit) {
        if (!accepts(s, mask, include_triggers) || (found.holder && *found.holder < s.index))
            return limit;
        ShapeMeet meet = meet_shape(s, ray, limit);
        if (meet.holds) {
            // Only other holders matter now, and their bounds start at 0.
            found.holder = s.index;
            return 0.0f;
        }
        if (meet.hit && !found.holder) {
            found.hit = meet.hit;
            return meet.hit->distance;
        }
        return limit;
    });
    // A hit may have been recorded before the holder turned up.
    if (found.holder)
        found.hit.reset();
    return found;
}

// The limit is handed back unchanged, so a hit does not prune the shapes behind it. Shapes that
// hold the origin yield no hit and are left out.
void StaticBvh::all(glm::vec3 origin, glm::vec3 direction, float max_distance, std::uint32_t mask,
                    bool include_triggers, std::vector<StaticHit>& out) const {
    const Ray ray(origin, direction);
    walk_ray(nodes_, shapes_, ray, max_distance, [&](const StaticShape& s, float limit) {
        if (!accepts(s, mask, include_triggers))
            return limit;
        if (auto meet = meet_shape(s, ray, limit); meet.hit)
            out.push_back(*meet.hit);
        return limit;
    });
}

// Calls visit for every shape in the leaves whose box contains the point, edges included. Sibling
// boxes may overlap, so both children are pushed and tested when popped. The visitor still has to
// test the shape itself.
template <typename Visit>
void StaticBvh::visit_point(glm::vec3 point, Visit visit) const {
    if (nodes_.empty())
        return;
    std::uint32_t stack[kMaxStack];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const std::uint32_t at = stack[--top];
        const Node& node = nodes_[at];
        if (glm::any(glm::lessThan(point, node.lo)) || glm::any(glm::greaterThan(point, node.hi)))
            continue;
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                visit(shapes_[i]);
        } else {
            stack[top++] = node.first;
            stack[top++] = at + 1;
        }
    }
}

void StaticBvh::holding(glm::vec3 point, std::uint32_t mask, bool include_triggers,
                        std::vector<std::uint32_t>& out) const {
    visit_point(point, [&](const StaticShape& s) {
        if (accepts(s, mask, include_triggers) &&
            signed_distance(s.dims, to_local(s, point - s.centre)) < 0.0f)
            out.push_back(s.index);
    });
}

}  // namespace kw::engine

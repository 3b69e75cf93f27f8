/*
 * Answers nearest-point and path questions on a finished mesh, and groups its polygons into
 * islands connected by links. label_islands has to run after the tiles are added and before a goal
 * is chosen, because that choice compares island labels. A path then takes shape in steps: a goal
 * on the start's island, a corridor of polygons toward it, and the corners of the straightest line
 * through that corridor. Failed Detour calls become empty results.
 */
#include "platform/engine/navigation/nav_mesh_data.hpp"

#include <algorithm>

namespace kw::engine {
namespace {

// Limits for one path. Detour reports a result cut off at its buffer size as a success, so a
// longer path comes back shortened, not empty.
constexpr int kMaxCorridor = 2048;
constexpr int kMaxCorners = 512;

// Keeps the closest point to a position over the polygons of one island.
class IslandNearest : public dtPolyQuery {
public:
    IslandNearest(const NavMeshData& data, glm::vec3 p, int island)
        : data_(data), p_(p), island_(island) {}

    // Detour may deliver the polygons of one query in several batches, so the best point so far is
    // kept in members between calls. On equal distances the earlier polygon stays.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            if (data_.island(refs[i]) != island_)
                continue;
            glm::vec3 point;
            data_.query->closestPointOnPoly(refs[i], &p_.x, &point.x, nullptr);
            const float d = glm::distance(point, p_);
            if (!best_ || d < best_distance_) {
                best_ = NavMeshPoint{refs[i], point};
                best_distance_ = d;
            }
        }
    }
    const std::optional<NavMeshPoint>& best() const { return best_; }

private:
    const NavMeshData& data_;
    glm::vec3 p_;
    int island_;
    std::optional<NavMeshPoint> best_;
    float best_distance_ = 0.0f;
};

}  // namespace

// Labels by flood fill. All tables are sized and set to -1 first, because a fill crosses into
// tiles that the outer loop has not reached yet.
void NavMeshData::label_islands() {
    const dtNavMesh& nav = *mesh;
    islands.assign(static_cast<std::size_t>(nav.getMaxTiles()), {});
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        // Unused tile slots have no header and keep an empty table, for which island() answers -1.
        if (tile->header != nullptr) {
            islands[static_cast<std::size_t>(t)].assign(
                static_cast<std::size_t>(tile->header->polyCount), -1);
        }
    }
    int next = 0;
    std::vector<dtPolyRef> open;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (tile->header == nullptr)
            continue;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            if (islands[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)] >= 0)
                continue;
            const int label = next++;
            islands[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)] = label;
            // The base holds the tile and salt parts of a reference; the polygon index fills the
            // low bits.
            open.assign(1, base | static_cast<dtPolyRef>(p));
            // Uses its own stack, so a large island cannot exhaust the call stack.
            while (!open.empty()) {
                const dtPolyRef ref = open.back();
                open.pop_back();
                const dtMeshTile* at = nullptr;
                const dtPoly* poly = nullptr;
                // The lookup without validation is enough, as each reference here comes from the
                // mesh itself.
                nav.getTileAndPolyByRefUnsafe(ref, &at, &poly);
                // Links also lead to polygons in neighbouring tiles, which is how one island can
                // span many tiles.
                for (unsigned k = poly->firstLink; k != DT_NULL_LINK; k = at->links[k].next) {
                    const dtPolyRef next_ref = at->links[k].ref;
                    unsigned salt = 0;
                    unsigned it = 0;
                    unsigned ip = 0;
                    nav.decodePolyId(next_ref, salt, it, ip);
                    int& mark = islands[it][ip];
                    if (mark >= 0)
                        continue;
                    // Marked when pushed, not when popped, so a polygon with several neighbours
                    // enters the stack once.
                    mark = label;
                    open.push_back(next_ref);
                }
            }
        }
    }
}

int NavMeshData::island(dtPolyRef polygon) const {
    unsigned salt = 0;
    unsigned it = 0;
    unsigned ip = 0;
    mesh->decodePolyId(polygon, salt, it, ip);
    if (it >= islands.size() || ip >= islands[it].size())
        return -1;
    return islands[it][ip];
}

std::optional<NavMeshPoint> NavMeshData::nearest(glm::vec3 p, glm::vec3 extents) const {
    NavMeshPoint out;
    const dtStatus status =
        query->findNearestPoly(&p.x, &extents.x, &filter, &out.polygon, &out.point.x);
    // Finding nothing in the box is not a failure for Detour: it succeeds with reference 0, so
    // both have to be tested.
    if (dtStatusFailed(status) || out.polygon == 0)
        return std::nullopt;
    return out;
}

// Searches boxes of doubling size around p until one holds a match; a negative island_id accepts
// any island.
std::optional<NavMeshPoint> NavMeshData::nearest_anywhere(glm::vec3 p, int island_id) const {
    const glm::vec3 outside = glm::abs(p - glm::clamp(p, min, max));
    const glm::vec3 reach = outside + (max - min);
    // The limit covers the gap to the mesh bounds plus their full size, doubled. For a point 30 m
    // outside a mesh 100 m wide, with x the largest axis, it is (30 + 100) * 2 = 260.
    const float limit = std::max({reach.x, reach.y, reach.z}) * 2.0f;
    for (float h = 2.0f;; h *= 2.0f) {
        const glm::vec3 extents(h, std::max(h, 4.0f), h);
        if (island_id < 0) {
            if (auto hit = nearest(p, extents))
                return hit;
        } else {
            IslandNearest search(*this, p, island_id);
            query->queryPolygons(&p.x, &extents.x, &filter, &search);
            if (search.best())
                return search.best();
        }
        // Tested after the search, so the last box is larger than the limit: at 260 the box of 256
        // is followed by one of 512 before giving up.
        if (h > limit)
            return std::nullopt;
    }
}

std::optional<NavMeshPoint> NavMeshData::reachable_goal(const NavMeshPoint& start,
                                                        glm::vec3 target) const {
    const auto goal = nearest_anywhere(target);
    const int home = island(start.polygon);
    // The second search runs only when the closest point is on another island or none was found,
    // for instance with a target on a roof that has no link to the start's ground.
    if (goal && island(goal->polygon) == home)
        return goal;
    return nearest_anywhere(target, home);
}

std::vector<dtPolyRef> NavMeshData::corridor(const NavMeshPoint& start,
                                             const NavMeshPoint& goal) const {
    std::vector<dtPolyRef> path(kMaxCorridor);
    int count = 0;
    const dtStatus status =
        query->findPath(start.polygon, goal.polygon, &start.point.x, &goal.point.x, &filter,
                        path.data(), &count, kMaxCorridor);
    // A search that cannot reach the goal still succeeds with a path to the closest polygon it
    // found, so the last polygon need not be goal.polygon.
    path.resize(dtStatusFailed(status) ? 0 : static_cast<std::size_t>(count));
    return path;
}

std::vector<glm::vec3> NavMeshData::corners(glm::vec3 from, glm::vec3 to, const dtPolyRef* path,
                                            int count) const {
    // Must come before path[count - 1] is read; an empty corridor arrives here with a count of 0.
    if (count <= 0)
        return {};
    glm::vec3 end = to;
    // Moves the end onto the last polygon of the corridor. If the corridor stops short of the
    // goal, the line would otherwise aim at a point outside it.
    query->closestPointOnPoly(path[count - 1], &to.x, &end.x, nullptr);
    std::vector<glm::vec3> points(kMaxCorners);
    int n = 0;
    const dtStatus status = query->findStraightPath(&from.x, &end.x, path, count, &points[0].x,
                                                    nullptr, nullptr, &n, kMaxCorners);
    points.resize(dtStatusFailed(status) ? 0 : static_cast<std::size_t>(n));
    return points;
}

// Sums the legs between neighbouring corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. No corner
// or a single one gives 0.
float path_length(const std::vector<glm::vec3>& corners) {
    float total = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        total += glm::distance(corners[i - 1], corners[i]);
    }
    return total;
}

}  // namespace kw::engine

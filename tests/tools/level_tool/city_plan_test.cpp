/*
 * Checks the generated cities as geometry, without running the game. plan_city returns a tree of
 * nodes, boxes_of flattens it into boxes with absolute centres, and the tests measure those: roofs
 * and parapets, overlaps, the city's edge, and a flood fill over a ground grid for reachability.
 * Further tests compare the written prefab with the committed file byte for byte, and the two
 * cities with each other.
 */
#include "level_tool/city_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level_tool/prefab_writer.hpp"

namespace kw::level_tool {
namespace {

// A box in city coordinates.
struct Placed {
    std::string name;
    Vec3 center;
    Box box;
    // Points into the tree that was walked, so follow it only while that tree lives. Tests that
    // pass a temporary city use only the copied name, centre and box.
    const Node* node;
};

// Adds up positions from the root down, since a node's position is relative to its parent. A node
// without a box yields no entry but still shifts its children.
void collect(const Node& node, Vec3 origin, std::vector<Placed>& out) {
    const Vec3 at{origin.x + node.position.x, origin.y + node.position.y,
                  origin.z + node.position.z};
    if (node.box)
        out.push_back({node.name, at, *node.box, &node});
    for (const Node& child : node.children)
        collect(child, at, out);
}

std::vector<Placed> boxes_of(const Node& city) {
    std::vector<Placed> all;
    collect(city, {}, all);
    return all;
}

// rfind with start position 0 can match only at the beginning, which makes this a prefix test.
bool is_building(const Placed& p) {
    return p.name.rfind("Building ", 0) == 0;
}

// Whether the footprints of two boxes overlap by more than a sliver.
bool overlap(const Placed& a, const Placed& b) {
    constexpr double kSliver = 0.01;
    // Boxes overlap only if they do so on both axes. Two boxes 10 m wide with centres 10 m apart
    // merely touch: 10 < 10 - 0.01 is false.
    return std::abs(a.center.x - b.center.x) < (a.box.size.x + b.box.size.x) / 2 - kSliver &&
           std::abs(a.center.z - b.center.z) < (a.box.size.z + b.box.size.z) / 2 - kSliver;
}

class ShippedCity : public ::testing::TestWithParam<CityParams> {};

// The committed files are what the tool makes now: the game never runs the tool, so a change
// to the generator must come with the regenerated files.
TEST_P(ShippedCity, TheCommittedPrefabIsTheToolsOutput) {
    const CityParams& params = GetParam();
    std::ifstream in(std::string(KESTREL_ASSET_DIR) + "/prefabs/" + params.name + ".json",
                     std::ios::binary);
    ASSERT_TRUE(in) << params.name;
    std::stringstream committed;
    committed << in.rdbuf();
    const std::string made = write_prefab(plan_city(params));
    // Compared inside EXPECT_TRUE so that a mismatch prints the hint and not two whole prefabs.
    EXPECT_TRUE(committed.str() == made) << "regenerate with: kestrel_level_tool assets/prefabs";
    // Planning again in the same process catches state carried over from the first run; the
    // changed seed below shows that the seed really has an effect.
    EXPECT_EQ(write_prefab(plan_city(params)), made) << "the same parameters gave other bytes";
    CityParams reseeded = params;
    ++reseeded.seed;
    EXPECT_NE(write_prefab(plan_city(reseeded)), made);
}

TEST_P(ShippedCity, BuildingsHaveWalkableRoofsBehindParapetsAndNeverOverlap) {
    // Kept in a variable because the loop below follows the node pointers into it.
    const Node city = plan_city(GetParam());
    const std::vector<Placed> all = boxes_of(city);
    std::vector<Placed> buildings;
    std::copy_if(all.begin(), all.end(), std::back_inserter(buildings), is_building);
    // Without a minimum, a city with no buildings would pass every loop below unchecked.
    ASSERT_GT(buildings.size(), 20u);
    for (const Placed& b : buildings) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.box.navigation, NavRole::walkable);
        EXPECT_NEAR(b.center.y, b.box.size.y / 2, 1e-9) << "stands on the ground";
        const double roof = b.box.size.y;
        int parapets = 0;
        for (const Node& child : b.node->children) {
            ASSERT_TRUE(child.box.has_value());
            EXPECT_EQ(child.box->navigation, NavRole::obstacle) << child.name;
            // Child positions count from the building's centre, so the roof is at half its height.
            // On a building 12 m high, a parapet 1 m high sits at y 6.5 and its bottom at 6.
            const double bottom = child.position.y - child.box->size.y / 2;
            EXPECT_NEAR(bottom, roof / 2, 1e-9) << child.name << " stands on the roof";
            // Offset plus half the width must stay inside the wall, so nothing on the roof hangs
            // over the street.
            EXPECT_LE(std::abs(child.position.x) + child.box->size.x / 2, b.box.size.x / 2 + 1e-9)
                << child.name;
            EXPECT_LE(std::abs(child.position.z) + child.box->size.z / 2, b.box.size.z / 2 + 1e-9)
                << child.name;
            if (child.name.rfind("Parapet", 0) == 0)
                ++parapets;
        }
        EXPECT_EQ(parapets, 4);
    }
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        for (std::size_t k = i + 1; k < buildings.size(); ++k) {
            EXPECT_FALSE(overlap(buildings[i], buildings[k]))
                << buildings[i].name << " and " << buildings[k].name;
        }
    }
}

// Street cover stands on the ground, in no building, and within the city.
TEST_P(ShippedCity, CoverStandsInTheOpenWithinTheCity) {
    const CityParams& params = GetParam();
    const std::vector<Placed> all = boxes_of(plan_city(params));
    for (const Placed& p : all) {
        SCOPED_TRACE(p.name);
        EXPECT_LE(std::abs(p.center.x) + p.box.size.x / 2, params.half_extent + 1e-9);
        EXPECT_LE(std::abs(p.center.z) + p.box.size.z / 2, params.half_extent + 1e-9);
        // A box whose centre is higher than its own height is off the ground and is skipped: a 1 m
        // parapet centred at 12.5 is, a 1 m crate centred at 0.5 is not.
        if (is_building(p) || p.center.y > p.box.size.y)
            continue;
        for (const Placed& b : all) {
            if (is_building(b)) {
                EXPECT_FALSE(overlap(p, b)) << "inside " << b.name;
            }
        }
    }
}

// On a 1 m grid of the ground, with every box grown by a soldier's radius: every start point
// is open and reachable from the player's start, and almost all open ground is one connected
// street network (yards open through passages, no street shut by cover).
TEST_P(ShippedCity, TheStreetsConnectEveryStartPointAndNearlyAllOpenGround) {
    const CityParams& params = GetParam();
    const std::vector<Placed> all = boxes_of(plan_city(params));
    // One cell per metre: a half extent of 100 gives 200 cells a side, and cell 0 has its centre
    // at -99.5.
    const int n = static_cast<int>(2 * params.half_extent);
    const double radius = 0.4;
    // char and not bool, because cell() hands out a reference to an element, which
    // std::vector<bool> cannot give.
    std::vector<char> blocked(static_cast<std::size_t>(n * n), 0);
    const auto cell = [&](int x, int z) -> char& {
        return blocked[static_cast<std::size_t>(z * n + x)];
    };
    for (const Placed& p : all) {
        if (p.center.y - p.box.size.y / 2 > 0.5)
            continue;  // on a roof
        for (int x = 0; x < n; ++x) {
            const double wx = -params.half_extent + x + 0.5;
            if (std::abs(wx - p.center.x) > p.box.size.x / 2 + radius)
                continue;
            for (int z = 0; z < n; ++z) {
                const double wz = -params.half_extent + z + 0.5;
                // Growing the boxes by the radius lets the search treat the soldier as a point. A
                // gap between two boxes needs more than 0.8 m to leave any cell open.
                if (std::abs(wz - p.center.z) <= p.box.size.z / 2 + radius)
                    cell(x, z) = 1;
            }
        }
    }
    // The clamp matters at the far edge, where w equal to half_extent would give index n, one past
    // the last cell.
    const auto index = [&](double w) {
        return std::clamp(static_cast<int>(std::floor(w + params.half_extent)), 0, n - 1);
    };
    std::vector<char> seen(blocked.size(), 0);
    std::deque<std::pair<int, int>> open = {{index(params.open_x), index(params.open_z)}};
    // The search tests only the neighbours it steps to, so the first cell has to be checked by
    // hand.
    ASSERT_FALSE(cell(open.front().first, open.front().second));
    seen[static_cast<std::size_t>(open.front().second * n + open.front().first)] = 1;
    int reached = 0;
    while (!open.empty()) {
        const auto [x, z] = open.front();
        open.pop_front();
        ++reached;
        // Four directions only: a diagonal step could slip between two blocked cells that meet at
        // a corner.
        for (const auto& [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx;
            const int nz = z + dz;
            // The bounds come before cell(), which would otherwise index outside the grid.
            if (nx < 0 || nz < 0 || nx >= n || nz >= n || cell(nx, nz))
                continue;
            char& s = seen[static_cast<std::size_t>(nz * n + nx)];
            if (!s) {
                // Marked when queued, not when taken out, so a cell enters the queue once and
                // reached counts it once.
                s = 1;
                open.emplace_back(nx, nz);
            }
        }
    }
    for (const auto& [x, z] : params.keep_clear) {
        // A seen cell is both open and connected, so this one check covers both demands on a start
        // point.
        EXPECT_TRUE(seen[static_cast<std::size_t>(index(z) * n + index(x))])
            << "start point " << x << ", " << z;
    }
    const auto free_cells = std::count(blocked.begin(), blocked.end(), 0);
    EXPECT_GT(reached, 0.97 * static_cast<double>(free_cells));
}

INSTANTIATE_TEST_SUITE_P(Cities, ShippedCity, ::testing::ValuesIn(shipped_cities()),
                         [](const auto& test) { return test.param.name; });

double median_height(const Node& city) {
    std::vector<double> heights;
    for (const Placed& p : boxes_of(city)) {
        if (is_building(p))
            heights.push_back(p.box.size.y);
    }
    // Only the middle element needs to be in place. For an even count this is the upper of the two
    // middle heights; the city must have at least one building.
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    return heights[heights.size() / 2];
}

TEST(Cities, TheOldTownIsDenseAndLowTheTowerDistrictTallAndOpen) {
    const std::vector<CityParams> cities = shipped_cities();
    // The indexes below depend on the order of the list, old town first, and on there being two
    // entries.
    ASSERT_EQ(cities.size(), 2u);
    const Node old_town = plan_city(cities[0]);
    const Node towers = plan_city(cities[1]);
    EXPECT_EQ(cities[0].style, CityStyle::old_town);
    EXPECT_EQ(cities[1].style, CityStyle::towers);
    EXPECT_GT(median_height(towers), 2 * median_height(old_town));
    const auto buildings = [](const Node& city) {
        const auto all = boxes_of(city);
        return std::count_if(all.begin(), all.end(), is_building);
    };
    EXPECT_GT(buildings(old_town), 3 * buildings(towers));
}

}  // namespace
}  // namespace kw::level_tool

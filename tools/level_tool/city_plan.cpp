/*
 * Lays out a city from a seed and a few parameters and returns it as a tree of boxes. plan_city
 * runs one CityBuilder: build() cuts both axes into blocks and streets with spans(), fills the
 * blocks with buildings or open ground, then puts cover in the streets and, in the towers style,
 * on the avenue. One random generator feeds these steps in turn, so adding, dropping or moving a
 * single draw changes what comes after it. Points in keep_clear hold off buildings as well as
 * cover that goes through add_cover.
 */
#include "level_tool/city_plan.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "level_tool/random.hpp"

namespace kw::level_tool {
namespace {

// Every length is a multiple of 5 cm: the files stay short and byte-stable.
double snap(double value) {
    // For example 1.23 * 20 = 24.6 rounds to 25, which gives 1.25.
    return std::round(value * 20.0) / 20.0;
}

// Building edges are multiples of 10 cm, so that half a footprint is still a multiple of 5 cm
// and neighbours that share an edge still share it after rounding.
double snap_edge(double value) {
    // Edges at 0.3 and 7.6 give a width of 7.3, a half of 3.65 and a centre of 3.95, none of which
    // snap has to move.
    return std::round(value * 10.0) / 10.0;
}

// An area on the ground, with x0 <= x1 and z0 <= z1. Width runs along x and depth along z, and
// contains() counts the edges as inside.
struct Rect {
    double x0, z0, x1, z1;
    double width() const { return x1 - x0; }
    double depth() const { return z1 - z0; }
    double cx() const { return (x0 + x1) / 2; }
    double cz() const { return (z0 + z1) / 2; }
    bool contains(double x, double z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// A stretch of the city along one axis: a block, then the street after it.
struct Span {
    double start, end;
    double street_after;  // width of the street that follows; 0 after the last block
};

// What sets one style apart from another. style_of fills it by position, so a field moved here
// must move there too.
struct Style {
    double block_min, block_max;
    // An alley takes the place of a street with probability alley_chance.
    double street, alley, alley_chance;
    int floors_min, floors_max;
    std::vector<Color> walls;
};

const std::vector<Color> kCarColors = {{0.62, 0.08, 0.08}, {0.1, 0.18, 0.45}, {0.85, 0.85, 0.82},
                                       {0.12, 0.12, 0.13}, {0.3, 0.42, 0.3},  {0.75, 0.6, 0.15}};
constexpr Color kCrate{0.45, 0.32, 0.18};
constexpr Color kConcrete{0.62, 0.62, 0.6};
constexpr Color kTank{0.28, 0.32, 0.38};
constexpr Color kGlass{0.2, 0.24, 0.3};
// Height of one storey; floors_height multiplies it by the number of floors.
constexpr double kFloor = 3.2;
constexpr double kParapetHeight = 1.0;
constexpr double kParapetThickness = 0.3;

// Any style other than old_town gets the towers values. Old town alleys, at 3.5 m, fall under the
// 7 m that street_segment asks for cars, so they get crates instead.
Style style_of(CityStyle style) {
    if (style == CityStyle::old_town) {
        return {18,
                28,
                8,
                3.5,
                0.35,
                2,
                5,
                {{0.82, 0.72, 0.55},
                 {0.88, 0.84, 0.74},
                 {0.72, 0.45, 0.32},
                 {0.78, 0.66, 0.5},
                 {0.66, 0.62, 0.56}}};
    }
    // Street and alley are both 10 m and the alley chance is 0, so the streets cut by spans() all
    // have one width.
    return {28,
            40,
            10,
            10,
            0,
            8,
            18,
            {{0.55, 0.58, 0.62},
             {0.42, 0.46, 0.52},
             {0.68, 0.68, 0.66},
             {0.36, 0.4, 0.44},
             {0.6, 0.56, 0.5}}};
}

// Used for parapets and roof huts, so that they stand out from the wall they belong to.
Color darker(Color c) {
    return {c.r * 0.75, c.g * 0.75, c.b * 0.75};
}

// The scene's materials for building bodies and for what is cast in stone or concrete.
constexpr const char* kFacade = "CityFacade";
constexpr const char* kStone = "CityStone";

// Rounds position and size to 5 cm here, so callers can pass raw results. The position is relative
// to the parent node: for a child of a building it counts from the building's centre, not from the
// ground.
Node box_node(std::string name, Vec3 position, Vec3 size, Color color, NavRole role,
              std::string material = {}) {
    return {std::move(name),
            {snap(position.x), snap(position.y), snap(position.z)},
            Box{{snap(size.x), snap(size.y), snap(size.z)}, color, role, std::move(material)},
            {}};
}

// Blocks and streets from `lo` to `hi` along one axis.
std::vector<Span> spans(Random& random, double lo, double hi, const Style& style) {
    std::vector<Span> result;
    double at = lo;
    // A range shorter than block_min yields no block at all, which is why build() checks for an
    // empty list.
    while (hi - at >= style.block_min) {
        // The last block can outgrow block_max, because it swallows a rest too short for another.
        // In the old town, at 70 of 100, a draw of 22 and a street of 8 leave nothing, so the
        // block becomes 30 long; the limit is just under 28 + 8 + 18 = 54.
        double length = random.between(style.block_min, style.block_max);
        const double street = random.chance(style.alley_chance) ? style.alley : style.street;
        // The last block takes what is left rather than leaving a sliver.
        if (hi - (at + length + street) < style.block_min)
            length = hi - at;
        const double end = snap(at + length);
        result.push_back({snap(at), end, end >= hi ? 0 : street});
        // For the last block this passes `hi`, which ends the loop.
        at = end + street;
    }
    return result;
}

// Good for one build(): the generator, the counters and the avenue keep their state from step to
// step and are not reset.
class CityBuilder {
public:
    CityBuilder(const CityParams& params)
        : params_(params), random_(params.seed), style_(style_of(params.style)) {}

    // Order matters: the x axis is drawn before the z axis, the blocks before the cover, and the
    // avenue last. Block groups sit at the origin, so the positions in them are city coordinates.
    Node build() {
        Node root{params_.name, {}, std::nullopt, {}};
        const double h = params_.half_extent;
        std::vector<Span> xs;
        if (params_.style == CityStyle::towers) {
            // The avenue runs along z through the open point.
            const double half_avenue = 12;
            // Each side of the avenue is cut up on its own, so that no block can reach across it.
            xs = spans(random_, -h, params_.open_x - half_avenue, style_);
            // spans() gives its last block no street. Here one follows after all, the avenue of 24
            // m, and streets() relies on this width to recognise it.
            if (!xs.empty())
                xs.back().street_after = 2 * half_avenue;
            const auto right = spans(random_, params_.open_x + half_avenue, h, style_);
            xs.insert(xs.end(), right.begin(), right.end());
            avenue_ = Rect{params_.open_x - half_avenue, -h, params_.open_x + half_avenue, h};
        } else {
            xs = spans(random_, -h, h, style_);
        }
        const std::vector<Span> zs = spans(random_, -h, h, style_);

        for (std::size_t i = 0; i < xs.size(); ++i) {
            for (std::size_t j = 0; j < zs.size(); ++j) {
                const Rect block{xs[i].start, zs[j].start, xs[i].end, zs[j].end};
                // Names count from 1, so the first block is "Block 1-1", with the x index before
                // the z index.
                Node group{"Block " + std::to_string(i + 1) + "-" + std::to_string(j + 1),
                           {},
                           std::nullopt,
                           {}};
                fill_block(block, group);
                // A block can end up empty when points to keep clear rule out what would stand
                // there; it then gets no node.
                if (!group.children.empty())
                    root.children.push_back(std::move(group));
            }
        }
        Node cover{"Street Cover", {}, std::nullopt, {}};
        streets(xs, zs, cover);
        if (avenue_)
            avenue(*avenue_, cover);
        root.children.push_back(std::move(cover));
        return root;
    }

private:
    // Whether a footprint comes within 1.5 m of a point to keep clear.
    bool blocked(double x, double z, double half_x, double half_z) const {
        constexpr double kMargin = 1.5;
        for (const auto& [px, pz] : params_.keep_clear) {
            // Both axes must be close, so the test is against the footprint grown by the margin on
            // all sides. A fountain 6 m wide has a half of 3, and points less than 4.5 m away on
            // both axes block it.
            if (std::abs(px - x) < half_x + kMargin && std::abs(pz - z) < half_z + kMargin)
                return true;
        }
        return false;
    }

    // Adds a piece of cover unless it would stand on a point to keep clear.
    void add_cover(Node node, Node& group) {
        // The node must carry a box, since its size is read here without a check. Its position is
        // taken as a city coordinate, so the group must stand at the origin.
        if (!blocked(node.position.x, node.position.z, node.box->size.x / 2, node.box->size.z / 2))
            group.children.push_back(std::move(node));
    }

    // One counter serves all kinds, so a number appears once whatever the word before it. A piece
    // that add_cover then drops has already used its number, which leaves gaps.
    std::string next_name(const char* kind) {
        return kind + std::string(" ") + std::to_string(++counter_);
    }

    void fill_block(const Rect& block, Node& group) {
        // The block holding the open point stays open ground. The tests below stop at `open`
        // without asking the generator, so moving the point also shifts the later draws.
        const bool open = block.contains(params_.open_x, params_.open_z);
        if (params_.style == CityStyle::old_town) {
            if (open || random_.chance(0.08)) {
                square(block, group);
            } else if (block.width() >= 20 && block.depth() >= 20 && random_.chance(0.55)) {
                courtyard(block, group);
            } else {
                terrace(block, group);
            }
        } else if (open || random_.chance(0.18)) {
            plaza(block, group);
        } else {
            towers(block, group);
        }
    }

    // A building standing on `footprint`, its roof walkable behind parapets.
    void building(const Rect& lot, double height, Node& group) {
        // Rounding comes before the test and the sizes, so neighbouring lots get the same shared
        // edge and leave no slit between houses.
        const Rect footprint{snap_edge(lot.x0), snap_edge(lot.z0), snap_edge(lot.x1),
                             snap_edge(lot.z1)};
        const double w = footprint.width();
        const double d = footprint.depth();
        // Leaves before the colour and the roof are drawn, so a changed point to keep clear also
        // changes the buildings after this one. The building number is not used up either.
        if (blocked(footprint.cx(), footprint.cz(), w / 2, d / 2))
            return;
        // Floor heights such as 2 * 3.2 + 0.6 = 7 are multiples of 20 cm, so half of one survives
        // rounding and the base stays on the ground.
        const double hh = snap(height);
        const Color wall = style_.walls[static_cast<std::size_t>(
            random_.between(0, static_cast<int>(style_.walls.size()) - 1))];
        Node body = box_node("Building " + std::to_string(++buildings_),
                             {footprint.cx(), hh / 2, footprint.cz()}, {w, hh, d}, wall,
                             NavRole::walkable, kFacade);
        // Children count from the centre of the body, so the roof lies half the height above it.
        const double top = hh / 2;
        const double py = top + kParapetHeight / 2;
        const double t = kParapetThickness;
        const Color trim = darker(wall);
        // North and south walls take the full width with the corners, and the other two are
        // shorter by two thicknesses so that they do not overlap. On a 10 by 12 m roof that makes
        // 10 and 11.4 m.
        const Vec3 along_x{w, kParapetHeight, t};
        const Vec3 along_z{t, kParapetHeight, d - 2 * t};
        body.children.push_back(box_node("Parapet N", {0, py, d / 2 - t / 2}, along_x, trim,
                                         NavRole::obstacle, kStone));
        body.children.push_back(box_node("Parapet S", {0, py, -d / 2 + t / 2}, along_x, trim,
                                         NavRole::obstacle, kStone));
        body.children.push_back(box_node("Parapet E", {w / 2 - t / 2, py, 0}, along_z, trim,
                                         NavRole::obstacle, kStone));
        body.children.push_back(box_node("Parapet W", {-w / 2 + t / 2, py, 0}, along_z, trim,
                                         NavRole::obstacle, kStone));
        // Furniture keeps to opposite quarters of roofs big enough to walk round it.
        if (w >= 7 && d >= 7) {
            // On the smallest roof, 7 m wide, the hut is centred at -1.75 and reaches from -3.05
            // to -0.45, just inside the parapet, whose inner face is at -3.2.
            if (random_.chance(0.4)) {
                body.children.push_back(box_node("Roof Hut", {-w / 4, top + 1.2, -d / 4},
                                                 {2.6, 2.4, 2.6}, trim, NavRole::obstacle, kStone));
            }
            if (random_.chance(0.35)) {
                body.children.push_back(box_node("Water Tank", {w / 4, top + 1.3, d / 4},
                                                 {2.2, 2.6, 2.2}, kTank, NavRole::obstacle));
            }
        }
        group.children.push_back(std::move(body));
    }

    double floors_height() {
        // Gives 7 to 16.6 m for the old town's 2 to 5 floors and 26.2 to 58.2 m for the towers' 8
        // to 18.
        return random_.between(style_.floors_min, style_.floors_max) * kFloor + 0.6;
    }

    // A row of houses along the block's longer side, two deep when the block is deep.
    void terrace(const Rect& block, Node& group) {
        const bool along_x = block.width() >= block.depth();
        const double length = along_x ? block.width() : block.depth();
        const double depth = along_x ? block.depth() : block.width();
        const int rows = depth > 16 ? 2 : 1;
        for (int row = 0; row < rows; ++row) {
            double at = 0;
            // The half metre absorbs rounding in the sum of lots, so no sliver of a house appears
            // at the end.
            while (length - at > 0.5) {
                // A rest under 6 m goes to the current house: with 11 m left, a draw of 8 would
                // leave 3, so the house takes all 11.
                double lot = random_.between(7.0, 12.0);
                if (length - (at + lot) < 6)
                    lot = length - at;
                // Fronts step back by up to 0.8 m for an uneven street line. Only edges facing the
                // outside move: in a block 20 m deep with an inset of 0.5, row 0 runs from 0.5 to
                // 10 and row 1 from 10 to 19.5, back to back. A single row takes the inset on both
                // sides.
                const double inset = snap(random_.between(0.0, 0.8));
                const double d0 = row * depth / rows + (row == 0 ? inset : 0);
                const double d1 = (row + 1) * depth / rows - (row == rows - 1 ? inset : 0);
                const Rect lot_rect =
                    along_x
                        ? Rect{block.x0 + at, block.z0 + d0, block.x0 + at + lot, block.z0 + d1}
                        : Rect{block.x0 + d0, block.z0 + at, block.x0 + d1, block.z0 + at + lot};
                building(lot_rect, floors_height(), group);
                at += lot;
            }
        }
    }

    // Splits a strip into houses along its length, leaving out [gap0, gap1) if given.
    void strip(const Rect& strip_rect, bool along_x, std::optional<std::pair<double, double>> gap,
               Node& group) {
        const double start = along_x ? strip_rect.x0 : strip_rect.z0;
        const double end = along_x ? strip_rect.x1 : strip_rect.z1;
        std::vector<std::pair<double, double>> pieces;
        // The gap is given in city coordinates, like start and end. It splits the strip into two
        // pieces with houses of their own, so none spans the passage.
        if (gap) {
            pieces = {{start, gap->first}, {gap->second, end}};
        } else {
            pieces = {{start, end}};
        }
        for (const auto& [a, b] : pieces) {
            double at = a;
            while (b - at > 0.5) {
                // The same filling as in terrace, with slightly shorter houses and a rest under 5
                // m merged into the last one.
                double lot = random_.between(7.0, 11.0);
                if (b - (at + lot) < 5)
                    lot = b - at;
                const Rect r = along_x ? Rect{at, strip_rect.z0, at + lot, strip_rect.z1}
                                       : Rect{strip_rect.x0, at, strip_rect.x1, at + lot};
                building(r, floors_height(), group);
                at += lot;
            }
        }
    }

    // Houses round an open yard, entered through one passage from the street.
    void courtyard(const Rect& block, Node& group) {
        // Depth of the houses on all four sides. In a block 20 m across, the least fill_block
        // sends here, strips of 8.5 m leave a yard of 3 m, just enough for the 1.5 m that the
        // crates keep from each side.
        const double dp = snap(random_.between(6.5, 8.5));
        const double passage = 3.5;
        const double gap_at = snap(random_.between(block.x0 + dp + 1, block.x1 - dp - 1 - passage));
        // These two strips take the corners, and the side strips below run only between them, so
        // houses do not overlap where the sides meet.
        strip({block.x0, block.z1 - dp, block.x1, block.z1}, true, std::nullopt, group);
        strip({block.x0, block.z0, block.x1, block.z0 + dp}, true,
              std::make_pair(gap_at, gap_at + passage), group);
        strip({block.x0, block.z0 + dp, block.x0 + dp, block.z1 - dp}, false, std::nullopt, group);
        strip({block.x1 - dp, block.z0 + dp, block.x1, block.z1 - dp}, false, std::nullopt, group);
        const Rect yard{block.x0 + dp, block.z0 + dp, block.x1 - dp, block.z1 - dp};
        // Counting down draws the number of crates once; a draw in the loop condition would be
        // repeated on each turn.
        for (int i = random_.between(1, 3); i > 0; --i) {
            add_cover(box_node(next_name("Crate"),
                               {random_.between(yard.x0 + 1.5, yard.x1 - 1.5), 0.6,
                                random_.between(yard.z0 + 1.5, yard.z1 - 1.5)},
                               {1.2, 1.2, 1.2}, kCrate, NavRole::obstacle),
                      group);
        }
    }

    // An open market square: a fountain and stalls and crates to hide behind.
    void square(const Rect& block, Node& group) {
        add_cover(box_node("Fountain", {block.cx(), 0.4, block.cz()}, {6, 0.8, 6}, kConcrete,
                           NavRole::obstacle, kStone),
                  group);
        for (int i = random_.between(4, 7); i > 0; --i) {
            const bool wall = random_.chance(0.4);
            // A spot within 5 m of the centre on both axes is moved along x to 5.5 m from it. A
            // wall 4 m long then starts 3.5 m out, clear of the fountain's edge at 3 m.
            double x = random_.between(block.x0 + 2, block.x1 - 2);
            double z = random_.between(block.z0 + 2, block.z1 - 2);
            // Nothing on the fountain or on the open point itself.
            if (std::abs(x - block.cx()) < 5 && std::abs(z - block.cz()) < 5)
                x = x < block.cx() ? block.cx() - 5.5 : block.cx() + 5.5;
            if (wall) {
                add_cover(box_node(next_name("Wall"), {x, 0.75, z}, {4, 1.5, 0.5}, kConcrete,
                                   NavRole::obstacle, kStone),
                          group);
            } else {
                add_cover(box_node(next_name("Crate"), {x, 0.6, z}, {1.2, 1.2, 1.2}, kCrate,
                                   NavRole::obstacle),
                          group);
            }
        }
    }

    // Up to four towers set back from the streets, and sometimes a low annex between two.
    void towers(const Rect& block, Node& group) {
        // Three cells along a side over 40 m, two over 22, otherwise one. A block of 45 by 30 m is
        // cut into 3 by 2 cells of 15 m each.
        const int nx = block.width() > 40 ? 3 : block.width() > 22 ? 2 : 1;
        const int nz = block.depth() > 40 ? 3 : block.depth() > 22 ? 2 : 1;
        const double cell_x = block.width() / nx;
        const double cell_z = block.depth() / nz;
        for (int i = 0; i < nx; ++i) {
            for (int k = 0; k < nz; ++k) {
                const double setback = random_.between(1.5, 3.0);
                // The setback counts on both sides: a 15 m cell with 2 m leaves at most 11,
                // whatever the draw. Blocks cut for this style have cells of more than 13.3 m, so
                // even 3 m setbacks leave over 7.
                const double w = std::min(cell_x - 2 * setback, random_.between(10.0, 18.0));
                const double d = std::min(cell_z - 2 * setback, random_.between(10.0, 18.0));
                const double cx = block.x0 + cell_x * (i + 0.5);
                const double cz = block.z0 + cell_z * (k + 0.5);
                // Every other tower is a lower slab, so the skyline steps.
                const double height =
                    random_.chance(0.3) ? random_.between(3, 5) * kFloor + 0.6 : floors_height();
                // The lower slabs, 3 to 5 floors, stand 10.2 to 16.6 m high, well under the 26.2 m
                // at which the other towers begin.
                building({cx - w / 2, cz - d / 2, cx + w / 2, cz + d / 2}, height, group);
            }
        }
    }

    // A paved plaza with planters along its edges.
    void plaza(const Rect& block, Node& group) {
        for (int i = 0; i < 4; ++i) {
            // The four planters take the quarter points: i = 0 and 1 share the near row in z, 2
            // and 3 the far one, and even i lies at the lower x.
            const double x = block.x0 + block.width() * (i % 2 == 0 ? 0.25 : 0.75);
            const double z = block.z0 + block.depth() * (i < 2 ? 0.25 : 0.75);
            add_cover(box_node(next_name("Planter"), {x, 0.45, z}, {5, 0.9, 1.4}, kConcrete,
                               NavRole::obstacle, kStone),
                      group);
        }
        for (int i = random_.between(2, 4); i > 0; --i) {
            const double x = random_.between(block.x0 + 2, block.x1 - 2);
            const double z = random_.between(block.z0 + 2, block.z1 - 2);
            add_cover(box_node(next_name("Barrier"), {x, 0.5, z}, {2.4, 1, 0.5}, kConcrete,
                               NavRole::obstacle, kStone),
                      group);
        }
    }

    Node car(Vec3 at, bool along_z) {
        const Color paint = kCarColors[static_cast<std::size_t>(
            random_.between(0, static_cast<int>(kCarColors.size()) - 1))];
        const Vec3 size = along_z ? Vec3{1.8, 1.0, 4.2} : Vec3{4.2, 1.0, 1.8};
        const Vec3 cabin = along_z ? Vec3{1.6, 0.6, 2.2} : Vec3{2.2, 0.6, 1.6};
        // The height in `at` is not used: the body is 1 m tall and centred at 0.5, so it stands on
        // the ground. The cabin's 0.8 is half the body plus half of its own 0.6.
        Node body = box_node(next_name("Car"), {at.x, 0.5, at.z}, size, paint, NavRole::obstacle);
        body.children.push_back(box_node("Cabin", {0, 0.8, 0}, cabin, kGlass, NavRole::obstacle));
        return body;
    }

    // Parked cars along one side of the wide streets, crates in the alleys, barriers at some
    // crossings; the middle of every street stays open.
    void street_segment(const Rect& street, bool along_z, Node& cover) {
        const double width = along_z ? street.width() : street.depth();
        const double start = along_z ? street.z0 : street.x0;
        const double end = along_z ? street.z1 : street.x1;
        // Drawn once for the whole segment, so what stands in it keeps to one side.
        const double side = random_.chance(0.5) ? 1 : -1;
        const double centre = along_z ? street.cx() : street.cz();
        // Centres lie 6 to 11 m apart and a car is 4.2 m long, so parked cars never touch. The 2.5
        // m at both ends keeps them out of the crossings.
        for (double at = start + random_.between(2.5, 6.0); at < end - 2.5;
             at += random_.between(6.0, 11.0)) {
            if (width >= 7) {
                if (!random_.chance(0.45))
                    continue;
                // In an 8 m street the lane lies 2.7 m off the centre, so a car fills 1.8 to 3.6
                // and stops 0.4 m short of the wall.
                const double lane = centre + side * (width / 2 - 1.3);
                add_cover(car(along_z ? Vec3{lane, 0, at} : Vec3{at, 0, lane}, along_z), cover);
            } else if (random_.chance(0.25)) {
                // In a 3.5 m alley the crate fills 0.55 to 1.65 m off the centre, leaving 2.3 m to
                // pass on the other side.
                const double lane = centre + side * (width / 2 - 0.65);
                cover.children.push_back(box_node(
                    next_name("Crate"), along_z ? Vec3{lane, 0.55, at} : Vec3{at, 0.55, lane},
                    {1.1, 1.1, 1.1}, kCrate, NavRole::obstacle));
            }
        }
    }

    void streets(const std::vector<Span>& xs, const std::vector<Span>& zs, Node& cover) {
        // Stops before the last block, which has no street after it. Writing i + 1 instead of
        // subtracting from size() also keeps an empty list from wrapping round.
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const Rect gap_x{xs[i].end, 0, xs[i].end + xs[i].street_after, 0};
            // This gap is the avenue, which avenue() furnishes later with its own lanes; the
            // centimetre allows for rounded edges.
            if (avenue_ && gap_x.x0 <= avenue_->x0 + 0.01 && gap_x.x1 >= avenue_->x1 - 0.01)
                continue;
            // One segment for each block alongside, so cars line the blocks and the crossings
            // between them stay free.
            for (const Span& z : zs)
                street_segment({gap_x.x0, z.start, gap_x.x1, z.end}, true, cover);
        }
        for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
            const double z0 = zs[j].end;
            const double z1 = z0 + zs[j].street_after;
            for (const Span& x : xs)
                street_segment({x.start, z0, x.end, z1}, false, cover);
            // Barriers at some crossings, at a corner, never across.
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                const double x0 = xs[i].end;
                const double x1 = x0 + xs[i].street_after;
                // Both streets must be wide, so crossings with an alley get no barrier and use up
                // no draw.
                if (x1 - x0 >= 7 && z1 - z0 >= 7 && random_.chance(0.3)) {
                    add_cover(box_node(next_name("Barrier"), {x0 + 1.6, 0.5, z0 + 0.8},
                                       {2.4, 1, 0.5}, kConcrete, NavRole::obstacle, kStone),
                              cover);
                }
            }
        }
    }

    // The avenue: cars in its lanes, a median of barriers with gaps to cross.
    void avenue(const Rect& road, Node& cover) {
        // Stations every 8 m. A barrier is 3.2 m long, so at least 4.8 m stays open between two of
        // them.
        for (double z = road.z0 + 4; z < road.z1 - 4; z += 8) {
            if (random_.chance(0.45)) {
                add_cover(box_node(next_name("Barrier"), {road.cx(), 0.5, z}, {0.5, 1, 3.2},
                                   kConcrete, NavRole::obstacle, kStone),
                          cover);
            }
            // Offsets from the middle of the 24 m road, two lanes on each side of the median. Cars
            // shift by up to 1.5 m, so neighbours in a lane stay at least 5 m apart from centre to
            // centre, more than their length of 4.2.
            for (const double lane : {-8.5, -4.5, 4.5, 8.5}) {
                const double x = road.cx() + lane;
                if (random_.chance(0.12))
                    add_cover(car({x, 0, z + random_.between(-1.5, 1.5)}, true), cover);
            }
        }
    }

    // A reference, not a copy: the parameters must outlive the builder.
    const CityParams& params_;
    Random random_;
    Style style_;
    // Set by build() in the towers style only; while it is empty, streets() skips no gap and no
    // avenue is furnished.
    std::optional<Rect> avenue_;
    int buildings_ = 0;
    int counter_ = 0;
};

}  // namespace

// Each call makes a new builder, so numbering starts again and nothing carries over from an
// earlier city.
Node plan_city(const CityParams& params) {
    return CityBuilder(params).build();
}

// Both cities share one list of open points, so a changed point can alter the houses and cover of
// either.
std::vector<CityParams> shipped_cities() {
    // Open ground nothing stands on: where the player waits for the menu, and the street
    // corners and squares that keep each city's street net in one piece.
    const std::vector<std::pair<double, double>> starts = {
        {0, -60},        {0, 75},         {44.08, 60.68},   {71.33, 23.18},   {71.33, -23.18},
        {44.08, -60.68}, {0, -75},        {-44.08, -60.68}, {-71.33, -23.18}, {-71.33, 23.18},
        {-44.08, 60.68}, {25.12, 81.2},   {68.05, 50.93},   {84.99, 1.2},     {69.47, -48.98},
        {27.41, -80.46}, {-25.12, -81.2}, {-68.05, -50.93}, {-84.99, -1.2},   {-69.47, 48.98},
        {-27.41, 80.46}, {0, -20},        {0, 20}};
    return {{"City1", CityStyle::old_town, 1101, 100, 0, -60, starts},
            {"City2", CityStyle::towers, 2202, 100, 0, -60, starts}};
}

}  // namespace kw::level_tool

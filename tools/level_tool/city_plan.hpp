#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kw::level_tool {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
};

// What the navigation mesh makes of a box: a building's top is a roof to stand on; furniture
// and street cover are obstacles to walk round.
enum class NavRole { walkable, obstacle };

struct Box {
    Vec3 size;
    Color color;
    NavRole navigation = NavRole::obstacle;
    // The scene material it is drawn with (a facade, cast stone); empty for plain colour.
    std::string material;
};

// One object of the generated prefab: a group, or a box with collider and renderer. Positions
// are relative to the parent.
struct Node {
    std::string name;
    Vec3 position;
    std::optional<Box> box;
    std::vector<Node> children;
};

enum class CityStyle {
    old_town,  // narrow streets and alleys, low blocks with courtyards, a market square
    towers     // a wide avenue, big blocks of tall towers on podiums, plazas
};

struct CityParams {
    std::string name;  // of the root object and the prefab file
    CityStyle style = CityStyle::old_town;
    std::uint64_t seed = 1;
    double half_extent = 100;  // the city fills [-half_extent, half_extent] on x and z
    // Where the open heart of the city goes (the square, the avenue), e.g. the player's start.
    double open_x = 0;
    double open_z = -60;
    // Points on the ground that nothing may stand on or within 1.5 m of (start markers).
    std::vector<std::pair<double, double>> keep_clear;
};

// The city as a tree under one root named params.name; the same parameters give the same tree.
Node plan_city(const CityParams& params);

// The two cities the mission scene places.
std::vector<CityParams> shipped_cities();

}  // namespace kw::level_tool

/*
 * Builds the wave arena as a JSON tree and returns its text. write_arena first fixes the spawn,
 * start and medic points, because scenery needs them all to keep its random cover away from them.
 * The points then become named objects beside the scenery under one root. The cover comes from a
 * generator with a fixed seed, so each run lays out the same yard.
 */
#include "mission_tool/arena_writer.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "level_tool/random.hpp"
#include "mission_tool/medic_box.hpp"
#include "state/scene_layers.hpp"

namespace kw::mission_tool {
namespace {

using Json = nlohmann::ordered_json;

// Beyond the cities' ground, so that neither ever shows in the other.
constexpr double kCentreZ = 270.0;
// A long yard: the hunters come from its two ends, the player starts near the middle, so
// every batch crosses open ground in sight before it is close.
constexpr double kHalfX = 35.0;
constexpr double kHalfZ = 55.0;
constexpr double kWallHeight = 4.0;
constexpr double kWallThickness = 1.0;
// Taken off both half extents, which puts the spawns at x = -29 or 29 and z = 221 or 319.
constexpr double kSpawnInset = 6.0;
constexpr double kStartOffset = 12.0;
constexpr double kMedicAside = 7.0;

// Rounds to steps of 0.05, so 1.234 becomes 25 / 20 = 1.25. Dividing by 20, which a double holds
// exactly, keeps the printed decimals short; multiplying by 0.05 would not.
double tidy(double v) {
    return std::round(v * 20) / 20;
}

// x, y and z give the centre and sx, sy and sz the full edges. Collider and renderer share one
// size, so what is seen is what blocks.
Json box(const std::string& name, double x, double y, double z, double sx, double sy, double sz,
         const char* navigation, const char* material) {
    const Json size = Json::array({tidy(sx), tidy(sy), tidy(sz)});
    return {{"name", name},
            {"layer", state::layers::kScenery},
            {"position", Json::array({tidy(x), tidy(y), tidy(z)})},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"size", size}, {"navigation", navigation}},
                          {{"type", "MeshRenderer"},
                           {"shape", "Box"},
                           {"size", size},
                           {"materials", material}}})}};
}

Json point(const std::string& name, double x, double y, double z) {
    return {{"name", name}, {"position", Json::array({tidy(x), tidy(y), tidy(z)})}};
}

struct Spot {
    double x;
    double z;
};

Json scenery(const std::vector<Spot>& keep_clear) {
    const double span_x = 2 * kHalfX;
    const double span_z = 2 * kHalfZ;
    const double wall_y = kWallHeight / 2;
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0, the height that
    // everything else stands on.
    Json boxes =
        Json::array({box("Floor", 0, -0.5, kCentreZ, span_x, 1, span_z, "Walkable", "Ground"),
                     box("Wall N", 0, wall_y, kCentreZ + kHalfZ, span_x, kWallHeight,
                         kWallThickness, "Obstacle", "Building"),
                     box("Wall S", 0, wall_y, kCentreZ - kHalfZ, span_x, kWallHeight,
                         kWallThickness, "Obstacle", "Building"),
                     box("Wall E", kHalfX, wall_y, kCentreZ, kWallThickness, kWallHeight, span_z,
                         "Obstacle", "Building"),
                     box("Wall W", -kHalfX, wall_y, kCentreZ, kWallThickness, kWallHeight, span_z,
                         "Obstacle", "Building")});
    // Cover on a loose grid: crates and low walls the hunters come round and the player hides
    // behind, never on a start or spawn point.
    level_tool::Random random(3303);
    int count = 0;
    // Five by nine cells, 12 apart. The shift of up to 2 each way keeps cover centres at least 8
    // apart and inside the walls.
    for (double gx = -24; gx <= 24; gx += 12) {
        for (double gz = -48; gz <= 48; gz += 12) {
            // Each draw moves the generator on, so adding, dropping or reordering one changes all
            // the cover after it.
            const double x = gx + random.between(-2.0, 2.0);
            const double z = kCentreZ + gz + random.between(-2.0, 2.0);
            bool clear = true;
            // Measured from the cover's centre; the longest low wall reaches about 2.5 from there.
            // The cells at the two starts always drop out, as their shift is at most 2.83.
            for (const Spot& s : keep_clear)
                clear = clear && std::hypot(s.x - x, s.z - z) > 5.0;
            if (!clear)
                continue;
            const bool low_wall = random.chance(0.4);
            const double sx = low_wall ? random.between(3.0, 5.0) : 1.5;
            const double sz = low_wall ? 0.6 : 1.5;
            const double sy = low_wall ? 1.2 : 1.5;
            const bool across = random.chance(0.5);
            // One count serves both kinds and skips dropped cells, so the numbers have no gaps.
            // Half the height as y rests the box on the floor.
            boxes.push_back(box((low_wall ? "Low Wall " : "Crate ") + std::to_string(++count), x,
                                sy / 2, z, across ? sz : sx, sy, across ? sx : sz, "Obstacle",
                                "Roadblock"));
        }
    }
    return {{"name", "Scenery"}, {"children", boxes}};
}

}  // namespace

std::string write_arena() {
    const double sx = kHalfX - kSpawnInset;
    const double sz = kHalfZ - kSpawnInset;
    // In order round the yard, which fixes which corner is Spawn1 to Spawn4.
    const std::vector<Spot> spawns = {
        {-sx, kCentreZ - sz}, {sx, kCentreZ - sz}, {sx, kCentreZ + sz}, {-sx, kCentreZ + sz}};
    const std::vector<Spot> starts = {{0, kCentreZ - kStartOffset}, {0, kCentreZ + kStartOffset}};
    // Between the two starts, one to each side: in reach from either.
    const std::vector<Spot> medics = {{-kMedicAside, kCentreZ}, {kMedicAside, kCentreZ}};
    std::vector<Spot> keep_clear = spawns;
    keep_clear.insert(keep_clear.end(), starts.begin(), starts.end());
    keep_clear.insert(keep_clear.end(), medics.begin(), medics.end());

    Json spawn_points = Json::array();
    for (std::size_t i = 0; i < spawns.size(); ++i)
        spawn_points.push_back(point("Spawn" + std::to_string(i + 1), spawns[i].x, 0, spawns[i].z));
    Json start_points = Json::array();
    // Starts are 1 above the floor while spawns lie on it.
    for (std::size_t i = 0; i < starts.size(); ++i)
        start_points.push_back(point("Start" + std::to_string(i + 1), starts[i].x, 1, starts[i].z));
    Json medic_boxes = Json::array();
    for (std::size_t i = 0; i < medics.size(); ++i) {
        medic_boxes.push_back(
            medic_box("Medic" + std::to_string(i + 1), {medics[i].x, kMedicHalf, medics[i].z}));
    }
    // The groups carry no position, so the coordinates inside them count from the root.
    const Json root = {
        {"name", "WaveArena"},
        {"children", Json::array({scenery(keep_clear),
                                  {{"name", "StartPoints"}, {"children", start_points}},
                                  {{"name", "SpawnPoints"}, {"children", spawn_points}},
                                  {{"name", "Medics"}, {"children", medic_boxes}}})}};
    return root.dump(1) + "\n";
}

}  // namespace kw::mission_tool

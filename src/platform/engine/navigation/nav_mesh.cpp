/*
 * Builds a tiled navigation mesh and answers position and path queries on it. A build checks the
 * settings, gathers geometry, sizes the grid so that tile and polygon ids fit, builds tiles on
 * several threads and adds them to one mesh. Query setup and island labels come last, because both
 * need the mesh with its tiles in place. A failed build gives an empty mesh and a message, and an
 * empty mesh answers queries with nothing, zero or defaults. A path query snaps its start to the
 * mesh, picks a goal on the same island, finds a polygon corridor and reduces it to corners.
 */
#include "platform/engine/navigation/nav_mesh.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/engine/navigation/nav_geometry.hpp"
#include "platform/engine/navigation/nav_mesh_data.hpp"
#include "platform/engine/navigation/nav_tile_builder.hpp"

namespace kw::engine {
namespace {

// Tile and polygon ids share 22 bits of a 32-bit polygon reference; the rest is the salt.
constexpr int kIdBits = 22;
// Leaves at least 8 of the shared bits, or 256 polygons per tile, for polygon ids.
constexpr int kMaxTileBits = 14;
constexpr int kQueryNodes = 4096;
constexpr float kGridLift = 0.05f;  // of a cell

NavBuildResult failure(std::string why) {
    return NavBuildResult{NavMesh(), "navigation mesh not built: " + std::move(why)};
}

// Bits needed to number count items from 0: 5 items give bit_width(4) = 3, and a single item is
// raised from 0 bits to 1. count must be at least 1, since 0 would wrap around to 32 bits.
int bits_for(int count) {
    return std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(count - 1))));
}

// Every tile of the grid, row by row. Tiles are independent, so workers (one builder each)
// take them in turn; what each tile holds does not depend on who built it or when, and the
// caller adds them in grid order, so the mesh is the same for any number of threads.
std::vector<NavTileOutcome> build_tiles(const NavInputGeometry& geometry,
                                        const NavSettings& settings, glm::vec3 origin,
                                        int tile_size, int tiles_x, int tiles_z, int threads) {
    const int count = tiles_x * tiles_z;
    std::vector<NavTileOutcome> tiles(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        NavTileBuilder builder(geometry, settings, origin, tile_size);
        // The counter hands out each index once, so no two workers write the same element, and the
        // vector never grows while they run. With 3 tiles in x, index 7 is tile x 1, z 2.
        for (int i = next++; i < count; i = next++)
            tiles[static_cast<std::size_t>(i)] = builder.build(i % tiles_x, i / tiles_x);
    };
    if (threads <= 0)
        threads = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the core count is unknown, which becomes 1 here; more
    // threads than tiles would have nothing to do.
    threads = std::clamp(threads, 1, count);
    std::vector<std::jthread> helpers;
    // Counts from 1 because the calling thread takes a share of the tiles itself.
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    return tiles;
}

}  // namespace

// The tiles must already be in data.mesh: the islands are labelled from the links that exist at
// this moment. Returns an empty string on success.
std::string finish_mesh_data(NavMeshData& data) {
    data.query.reset(dtAllocNavMeshQuery());
    if (!data.query || dtStatusFailed(data.query->init(data.mesh.get(), kQueryNodes)))
        return "out of memory";
    data.label_islands();
    return {};
}

std::string nav_settings_error(const NavSettings& s) {
    // The tests are negated so that NaN is rejected too: NaN > 0 is false, so its negation reports
    // an error, while NaN <= 0 would let it through.
    if (!(s.cell_size > 0.0f) || !(s.cell_height > 0.0f))
        return "cell sizes must be above 0";
    if (!(s.agent_height > 0.0f) || !(s.agent_radius >= 0.0f) || !(s.max_climb >= 0.0f)) {
        return "agent height must be above 0, radius and climb at least 0";
    }
    if (!(s.max_slope >= 0.0f && s.max_slope < 90.0f))
        return "max slope must be in [0, 90)";
    if (s.tile_size < 16)
        return "tile size must be at least 16 cells";
    return {};
}

NavBuildResult NavMesh::build(std::span<const NavBox> boxes, const NavSettings& settings,
                              std::span<const NavTriangle> triangles, int threads) {
    if (std::string bad = nav_settings_error(settings); !bad.empty())
        return failure(std::move(bad));
    const NavInputGeometry geometry = make_input_geometry(boxes, triangles, settings);
    if (geometry.walkable_triangles == 0)
        return failure("the scene has no walkable surface");

    const glm::vec3 size = geometry.max - geometry.min;
    int tile_size = settings.tile_size;
    int tiles_x = 0;
    int tiles_z = 0;
    // Doubles the tile width until the tile count fits in kMaxTileBits, so a large scene gets
    // bigger tiles. A grid of 200 by 100 needs 15 bits for 20000 tiles; doubled, 100 by 50 needs
    // 13 for 5000 and the loop ends. From here on tile_size, not settings.tile_size, is the size
    // in use.
    for (;; tile_size *= 2) {
        const float width = static_cast<float>(tile_size) * settings.cell_size;
        // Geometry with no extent along an axis still gets one tile there.
        tiles_x = std::max(1, static_cast<int>(std::ceil(size.x / width)));
        tiles_z = std::max(1, static_cast<int>(std::ceil(size.z / width)));
        if (bits_for(tiles_x * tiles_z) <= kMaxTileBits)
            break;
    }
    const int tile_bits = bits_for(tiles_x * tiles_z);
    // Bits the tiles do not need go to polygons: 13 tile bits leave 9, so 512 polygons per tile.
    const int max_polygons = 1 << (kIdBits - tile_bits);

    // Voxel tops round up, so the mesh floats up to a cell above the ground. Surfaces on whole
    // multiples of the cell height (the usual level heights) land on a voxel top when the grid
    // sits just above that lattice.
    glm::vec3 origin = geometry.min;
    // With a cell height of 0.25 and a lowest point at 1.0 this gives (4 - 1 + 0.05) * 0.25 =
    // 0.7625, so the next voxel top is 1.0125, just above the ground. Without the - 1 the lift
    // would put the origin above that lowest point.
    origin.y = (std::floor(geometry.min.y / settings.cell_height) - 1.0f + kGridLift) *
               settings.cell_height;
    const float tile_width = static_cast<float>(tile_size) * settings.cell_size;
    auto data = std::make_shared<NavMeshData>();
    data->settings = settings;
    data->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    // Detour finds a tile from x and z alone, so the lowered y of the voxel origin is not needed
    // here.
    std::copy(&geometry.min.x, &geometry.min.x + 3, params.orig);
    params.tileWidth = tile_width;
    params.tileHeight = tile_width;
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = max_polygons;
    if (!data->mesh || dtStatusFailed(data->mesh->init(&params))) {
        return failure("out of memory");
    }

    for (NavTileOutcome& tile :
         build_tiles(geometry, settings, origin, tile_size, tiles_x, tiles_z, threads)) {
        if (!tile.error.empty())
            return failure(tile.error);
        if (!tile.data)
            continue;
        // Checked before adding, because a polygon index past this limit would run into the tile
        // bits of a reference. Exactly max_polygons still fits, as indices start at 0.
        if (tile.polygons > max_polygons) {
            return failure("a tile has more than " + std::to_string(max_polygons) +
                           " polygons; use a smaller tile size");
        }
        if (dtStatusFailed(
                data->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            return failure("a tile could not be added");
        }
        // DT_TILE_FREE_DATA makes the mesh free the tile's memory once it is added, so ownership
        // is given up only after success. On failure tile.data still frees it.
        static_cast<void>(tile.data.release());
        ++data->tiles;
        data->polygons += tile.polygons;
    }
    if (data->polygons == 0) {
        return failure("no walkable area is large enough for an agent");
    }

    data->min = geometry.min;
    data->max = geometry.max;
    if (std::string why = finish_mesh_data(*data); !why.empty())
        return failure(std::move(why));
    return NavBuildResult{NavMesh(std::move(data)), {}};
}

bool NavMesh::empty() const {
    return data_ == nullptr;
}

int NavMesh::tile_count() const {
    return data_ ? data_->tiles : 0;
}

int NavMesh::polygon_count() const {
    return data_ ? data_->polygons : 0;
}

const NavSettings& NavMesh::settings() const {
    // Static, so that the returned reference outlives the call when there is no mesh.
    static const NavSettings defaults;
    return data_ ? data_->settings : defaults;
}

std::optional<glm::vec3> NavMesh::nearest_point(glm::vec3 p, glm::vec3 search_extents) const {
    if (!data_)
        return std::nullopt;
    const auto hit = data_->nearest(p, search_extents);
    if (!hit)
        return std::nullopt;
    return hit->point;
}

bool NavMesh::is_on_mesh(glm::vec3 p, float tolerance) const {
    // The minimum keeps the search box from having no size at tolerance 0. The distance is tested
    // again because the box reaches further at its corners: at tolerance 0.5 an offset of 0.4 in
    // both x and z is inside the box but about 0.57 away.
    const auto hit = nearest_point(p, glm::vec3(std::max(tolerance, 1e-3f)));
    return hit && glm::distance(*hit, p) <= tolerance;
}

std::vector<glm::vec3> NavMesh::find_path(glm::vec3 from, glm::vec3 to) const {
    if (!data_)
        return {};
    const auto start = data_->nearest(from, kPlacementExtents);
    if (!start)
        return {};
    // Choosing a goal on the start's island first means an unreachable target still gives a path,
    // to the closest point found there.
    const auto goal = data_->reachable_goal(*start, to);
    if (!goal)
        return {};
    const std::vector<dtPolyRef> polys = data_->corridor(*start, *goal);
    return data_->corners(start->point, goal->point, polys.data(), static_cast<int>(polys.size()));
}

}  // namespace kw::engine

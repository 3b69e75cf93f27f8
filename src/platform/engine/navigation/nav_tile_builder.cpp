/*
 * Turns the input geometry around one grid cell into the data of one Detour tile. The constructor
 * converts the settings from world units to cells once, and each build call takes a copy and adds
 * the tile's bounds. Geometry then passes through Recast's stages, from heightfield to compact
 * heightfield, regions, contours, polygons and height detail, each reading what the one before
 * made. A tile ends in one of three ways: with data, with an error naming the stage, or with
 * neither when there is nothing to walk on.
 */
#include "platform/engine/navigation/nav_tile_builder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>

namespace kw::engine {
namespace {

// Wraps a Recast free function as a deleter, so the early returns in build release whatever stages
// exist by then.
template <auto Free>
struct RecastFree {
    template <typename T>
    void operator()(T* p) const {
        Free(p);
    }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastFree<rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcFreePolyMeshDetail>>;

// Polygons are flagged so the default query filter (any flag set) accepts them.
constexpr unsigned short kWalkFlag = 1;

// Rectangles on the ground plane: x and y hold the lowest x and z, z and w the highest. Touching
// edges count as overlap, so a triangle lying right on the border is kept.
bool overlaps(const glm::vec4& a, const glm::vec4& b) {
    return a.x <= b.z && a.z >= b.x && a.y <= b.w && a.w >= b.y;
}

}  // namespace

// Tile data comes from dtAlloc inside Detour, so it has to go back through dtFree and not delete.
void DetourFree::operator()(unsigned char* data) const {
    dtFree(data);
}

void NavBuildContext::doLog(const rcLogCategory category, const char* message, const int length) {
    if (category == RC_LOG_ERROR)
        last_error_.assign(message, static_cast<std::size_t>(length));
}

NavTileBuilder::NavTileBuilder(const NavInputGeometry& geometry, const NavSettings& settings,
                               glm::vec3 origin, int tile_size)
    : geometry_(geometry), origin_(origin) {
    rcConfig& c = config_;
    c.cs = settings.cell_size;
    c.ch = settings.cell_height;
    c.walkableSlopeAngle = settings.max_slope;
    // Height and radius round up and climb rounds down, so the agent is never taken for smaller or
    // more able than set. With cells 0.3 wide and 0.2 high, a height of 1.9 gives 10 cells, a
    // climb of 0.5 gives 2 and a radius of 0.4 gives 2.
    c.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(settings.max_climb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Square units become a number of cells: an area of 2 with cells of 0.25 gives 32.
    // mergeRegionArea below is in cells already.
    c.minRegionArea = static_cast<int>(settings.min_region_area / (c.cs * c.cs));
    c.mergeRegionArea = 400;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = tile_size;
    // Each tile is built with a margin of its neighbours' ground, so that erosion and regions near
    // its edge see what lies beyond. A radius of 2 cells gives a border of 5, and a tile of 64
    // cells is then rasterized as 74 by 74.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + 2 * c.borderSize;
    c.height = c.tileSize + 2 * c.borderSize;
    // Below 0.9 m Recast skips height sampling; flat city ground needs little of it.
    c.detailSampleDist = std::max(0.9f, 6.0f * c.cs);
    c.detailSampleMaxError = c.ch;
}

void NavTileBuilder::rasterize(const NavLayer& layer, rcHeightfield& field, int merge_threshold) {
    const glm::vec4 bounds(field.bmin[0], field.bmin[2], field.bmax[0], field.bmax[2]);
    const NavTriangleSoup& soup = layer.triangles;
    // The picked lists are members, so clearing them keeps their memory for the next layer or
    // tile.
    picked_indices_.clear();
    picked_areas_.clear();
    for (int i = 0; i < soup.triangle_count(); ++i) {
        if (!overlaps(soup.xz_bounds[static_cast<std::size_t>(i)], bounds))
            continue;
        // The indices still refer to the whole vertex array, which is passed on in full, so they
        // need no renumbering.
        const auto first = soup.indices.begin() + 3 * i;
        picked_indices_.insert(picked_indices_.end(), first, first + 3);
        picked_areas_.push_back(soup.areas[static_cast<std::size_t>(i)]);
    }
    if (!picked_areas_.empty()) {
        rcRasterizeTriangles(&context_, soup.vertices.data(),
                             static_cast<int>(soup.vertices.size() / 3), picked_indices_.data(),
                             picked_areas_.data(), static_cast<int>(picked_areas_.size()), field,
                             merge_threshold);
    }
    rasterize_solids(context_, layer.solids, field, merge_threshold);
}

NavTileOutcome NavTileBuilder::build(int tile_x, int tile_z) {
    NavTileOutcome out;
    rcConfig c = config_;
    const float width = tile_width();
    const float border = static_cast<float>(c.borderSize) * c.cs;
    // The border widens the tile on all four sides. For an origin of 0, tiles 16 wide and a border
    // of 1.5, tile 1 spans 14.5 to 33.5.
    c.bmin[0] = origin_.x + static_cast<float>(tile_x) * width - border;
    c.bmin[1] = origin_.y;
    c.bmin[2] = origin_.z + static_cast<float>(tile_z) * width - border;
    c.bmax[0] = origin_.x + static_cast<float>(tile_x + 1) * width + border;
    c.bmax[1] = geometry_.max.y + static_cast<float>(c.walkableHeight) * c.ch;
    c.bmax[2] = origin_.z + static_cast<float>(tile_z + 1) * width + border;

    // Moves out away, so a call must be followed by returning its result at once.
    const auto fail = [&](const char* stage) {
        out.error = std::string("tile (") + std::to_string(tile_x) + ", " + std::to_string(tile_z) +
                    "): " + stage +
                    (context_.last_error().empty() ? "" : ": " + context_.last_error());
        return std::move(out);
    };

    Heightfield field(rcAllocHeightfield());
    if (!field ||
        !rcCreateHeightfield(&context_, *field, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) {
        return fail("heightfield");
    }
    // Obstacles go last and merge with nothing, so they never inherit a walkable top.
    rasterize(geometry_.walkable, *field, c.walkableClimb);
    rasterize(geometry_.obstacles, *field, 0);

    // This filter can make spans walkable while the next two only take that away, so it has to run
    // first.
    rcFilterLowHangingWalkableObstacles(&context_, c.walkableClimb, *field);
    rcFilterLedgeSpans(&context_, c.walkableHeight, c.walkableClimb, *field);
    rcFilterWalkableLowHeightSpans(&context_, c.walkableHeight, *field);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context_, c.walkableHeight, c.walkableClimb, *field,
                                               *compact)) {
        return fail("compact heightfield");
    }
    // Not needed past this point; freeing it now keeps the peak memory of a tile down.
    field.reset();
    // Only walkable spans are counted, so zero means a tile with nothing to stand on, which is not
    // an error.
    if (compact->spanCount == 0)
        return out;
    // Pulls the walkable area back from walls and edges by the agent's radius, so that paths can
    // treat the agent as a point.
    if (c.walkableRadius > 0 && !rcErodeWalkableArea(&context_, c.walkableRadius, *compact)) {
        return fail("erosion");
    }
    // The regions are grown from the distance field, so it must be built first.
    if (!rcBuildDistanceField(&context_, *compact) ||
        !rcBuildRegions(&context_, *compact, c.borderSize, c.minRegionArea, c.mergeRegionArea)) {
        return fail("regions");
    }

    ContourSet contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context_, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours)) {
        return fail("contours");
    }
    if (contours->nconts == 0)
        return out;

    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context_, *contours, c.maxVertsPerPoly, *polys)) {
        return fail("polygons");
    }
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context_, *polys, *compact, c.detailSampleDist,
                                          c.detailSampleMaxError, *detail)) {
        return fail("height detail");
    }
    if (polys->npolys == 0)
        return out;
    // Polygons store vertex numbers in 16 bits, with 0xffff kept as the mark for an unused corner.
    if (polys->nverts >= 0xffff)
        return fail("too many vertices for one tile");

    for (int i = 0; i < polys->npolys; ++i) {
        // Polygons of another area get no flag, and the default filter then never passes them.
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Converted back from whole cells, so Detour gets the rounded sizes the tile was built with: a
    // radius of 0.4 with cells of 0.3 is stored as 0.6.
    params.walkableHeight = static_cast<float>(c.walkableHeight) * c.ch;
    params.walkableRadius = static_cast<float>(c.walkableRadius) * c.cs;
    params.walkableClimb = static_cast<float>(c.walkableClimb) * c.ch;
    params.tileX = tile_x;
    // Detour calls the second ground axis y; here that is z.
    params.tileY = tile_z;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, so neighbouring tiles meet edge to
    // edge; c.bmin and c.bmax still include it.
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = c.cs;
    params.ch = c.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return fail("tile data");
    // From here out owns the buffer and frees it through DetourFree.
    out.data.reset(data);
    out.size = size;
    out.polygons = polys->npolys;
    return out;
}

}  // namespace kw::engine

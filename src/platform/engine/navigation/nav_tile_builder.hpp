#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Recast.h>

#include "platform/engine/navigation/nav_geometry.hpp"

namespace kw::engine {

struct DetourFree {
    void operator()(unsigned char* data) const;
};

// One tile's navigation data, ready to be added to a tiled mesh (which then owns it).
struct NavTileOutcome {
    std::unique_ptr<unsigned char, DetourFree> data;  // null when the tile has no polygon
    int size = 0;
    int polygons = 0;
    std::string error;  // set when the tile could not be built
};

// Collects voxelizer errors so a failed build can say why.
class NavBuildContext : public rcContext {
public:
    NavBuildContext() : rcContext(true) { enableTimer(false); }
    const std::string& last_error() const { return last_error_; }

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override;

private:
    std::string last_error_;
};

// Builds the tiles of one mesh: voxelizes the geometry around a tile, then regions, contours,
// polygons and the height detail. Tiles overlap by a border so their edges line up.
class NavTileBuilder {
public:
    // origin is the minimum corner of tile (0, 0); tile_size in cells.
    NavTileBuilder(const NavInputGeometry& geometry, const NavSettings& settings, glm::vec3 origin,
                   int tile_size);

    NavTileOutcome build(int tile_x, int tile_z);
    float tile_width() const { return static_cast<float>(config_.tileSize) * config_.cs; }

private:
    void rasterize(const NavLayer& layer, rcHeightfield& field, int merge_threshold);

    const NavInputGeometry& geometry_;
    glm::vec3 origin_;
    rcConfig config_{};
    NavBuildContext context_;
    std::vector<int> picked_indices_;
    std::vector<unsigned char> picked_areas_;
};

}  // namespace kw::engine

/*
 * Hashes the builder and Detour versions, the settings and then each box, in order, into one
 * 64-bit FNV-1a value. Changing the order, the units or the set of values added changes the keys,
 * so meshes already baked are no longer found.
 */
#include "platform/engine/navigation/nav_mesh_key.hpp"

#include <DetourNavMesh.h>

#include <cmath>

namespace kw::engine {
namespace {

// Raised whenever the tile builder changes what it makes of the same input.
constexpr std::int64_t kBuilderVersion = 1;

class Fnv1a {
public:
    // Takes the bytes by shifting, lowest first, so the result does not depend on the machine's
    // byte order.
    void add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    // Rounds to whole units: with kLength, 1.25 and 1.25003 both give 12500.
    void add(float v, float unit) { add(std::llround(static_cast<double>(v) / unit)); }
    void add(glm::vec3 v, float unit) {
        for (int i = 0; i < 3; ++i)
            add(v[i], unit);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

constexpr float kLength = 1e-4f;
constexpr float kUnit = 1e-6f;

}  // namespace

NavMeshKey nav_mesh_key(std::span<const NavBox> boxes, const NavSettings& settings) {
    Fnv1a h;
    h.add(kBuilderVersion);
    h.add(DT_NAVMESH_VERSION);
    for (float v :
         {settings.agent_radius, settings.agent_height, settings.max_climb, settings.max_slope,
          settings.cell_size, settings.cell_height, settings.min_region_area})
        h.add(v, kUnit);
    h.add(settings.tile_size);
    // The count goes in ahead of the boxes, so an empty list adds a value too.
    h.add(static_cast<std::int64_t>(boxes.size()));
    for (const NavBox& box : boxes) {
        h.add(box.center, kLength);
        // q and -q are the same turn.
        const glm::quat q = box.rotation.w < 0.0f ? -box.rotation : box.rotation;
        for (float c : {q.w, q.x, q.y, q.z})
            h.add(c, kUnit);
        h.add(box.half_extents, kLength);
        h.add(box.area == NavArea::Walkable ? 1 : 2);
    }
    return h.value();
}

}  // namespace kw::engine

/*
 * Tests the key that ties a navigation mesh to its boxes and settings, and the file that stores
 * built meshes under such keys. The fixture builds two meshes, writes both to a scratch file and
 * keeps the key and mesh of the walled one for comparison. The tests read that file back
 * untouched, rewritten or with bytes changed in place. The helpers that change bytes rely on the
 * exact layout: a 24-byte header, 32-byte index entries, then the mesh data with Detour's tiles
 * inside. A change of that layout has to be followed in them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "nav_fixtures.hpp"
#include "platform/engine/navigation/nav_mesh_file.hpp"
#include "platform/engine/navigation/nav_mesh_key.hpp"

namespace kw::engine::testing {
namespace {

using ::testing::HasSubstr;
using Status = NavBakedLookup::Status;
using Bytes = std::vector<unsigned char>;

std::filesystem::path scratch(const std::string& name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_nav_mesh_file";
    std::filesystem::create_directories(dir);
    return dir / name;
}

Bytes read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The order matters: the key cases below change b[1] and count on it being the wall.
std::vector<NavBox> wall_boxes() {
    return {floor_box(20.0f), wall_box(6.0f)};
}

TEST(NavMeshKey, ChangesWithEveryBoxAndSettingButNotWithRoundingNoise) {
    const NavSettings settings;
    const NavMeshKey base = nav_mesh_key(wall_boxes(), settings);
    EXPECT_EQ(nav_mesh_key(wall_boxes(), settings), base);

    struct Case {
        const char* what;
        std::function<void(std::vector<NavBox>&, NavSettings&)> change;
        bool same;
    };
    // Each value set on `s` must differ from its NavSettings default, or the key would stay as it
    // was and the case would fail. The noise is a thousandth of the 1 mm move, so the key must
    // notice the one and overlook the other. A negated quaternion is the same rotation.
    const std::vector<Case> cases = {
        {"wall moved 1 mm", [](auto& b, auto&) { b[1].center.x += 1e-3f; }, false},
        {"wall 1 cm longer", [](auto& b, auto&) { b[1].half_extents.z += 0.005f; }, false},
        {"wall turned",
         [](auto& b, auto&) { b[1].rotation = glm::angleAxis(0.01f, glm::vec3(0, 1, 0)); }, false},
        {"wall made walkable", [](auto& b, auto&) { b[1].area = NavArea::Walkable; }, false},
        {"wall gone", [](auto& b, auto&) { b.pop_back(); }, false},
        {"boxes swapped", [](auto& b, auto&) { std::swap(b[0], b[1]); }, false},
        {"agent radius", [](auto&, auto& s) { s.agent_radius = 0.45f; }, false},
        {"agent height", [](auto&, auto& s) { s.agent_height = 1.8f; }, false},
        {"climb", [](auto&, auto& s) { s.max_climb = 0.5f; }, false},
        {"slope", [](auto&, auto& s) { s.max_slope = 40.0f; }, false},
        {"cell size", [](auto&, auto& s) { s.cell_size = 0.25f; }, false},
        {"cell height", [](auto&, auto& s) { s.cell_height = 0.1f; }, false},
        {"tile size", [](auto&, auto& s) { s.tile_size = 64; }, false},
        {"region area", [](auto&, auto& s) { s.min_region_area = 4.0f; }, false},
        {"a micrometre of noise", [](auto& b, auto&) { b[1].center.x += 1e-6f; }, true},
        {"the same turn negated", [](auto& b, auto&) { b[1].rotation = -b[1].rotation; }, true},
    };
    for (const Case& c : cases) {
        std::vector<NavBox> boxes = wall_boxes();
        NavSettings s = settings;
        c.change(boxes, s);
        EXPECT_EQ(nav_mesh_key(boxes, s) == base, c.same) << c.what;
    }
}

// The members are initialised before the constructor's body runs, so `file` already has its path
// there. The path carries the running test's name, which keeps the tests of this suite off each
// other's files.
class BakedMeshFile : public ::testing::Test {
protected:
    BakedMeshFile() {
        const auto boxes = wall_boxes();
        key = nav_mesh_key(boxes, NavSettings{});
        mesh = NavMesh::build(boxes, NavSettings{}).mesh;
        std::filesystem::remove(file);
        // The open floor's mesh shares the file, so that a lookup has to go by the key to return
        // the right one.
        const std::vector<NavBox> open = {floor_box(20.0f)};
        const std::vector<NavBakedMesh> meshes = {
            {nav_mesh_key(open, NavSettings{}), NavMesh::build(open, NavSettings{}).mesh},
            {key, mesh}};
        // An empty string means success. EXPECT_EQ is used because ASSERT_EQ returns from its
        // function, which a constructor does not allow.
        EXPECT_EQ(write_baked_meshes(file, meshes), "");
    }

    NavMeshKey key = 0;
    NavMesh mesh;
    std::filesystem::path file = scratch(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".navmesh");
};

TEST_F(BakedMeshFile, LoadsTheMeshOfItsKeyAsBuiltAndNothingForOtherKeys) {
    const NavBakedLookup baked = read_baked_mesh(file, key);
    ASSERT_EQ(baked.status, Status::Found) << baked.error;
    EXPECT_EQ(baked.mesh.polygon_count(), mesh.polygon_count());
    EXPECT_EQ(baked.mesh.tile_count(), mesh.tile_count());
    EXPECT_FLOAT_EQ(baked.mesh.settings().cell_size, mesh.settings().cell_size);
    const glm::vec3 from(-5, 0, 0);
    const glm::vec3 to(5, 0, 0);
    const auto built_path = mesh.find_path(from, to);
    const auto baked_path = baked.mesh.find_path(from, to);
    // On the open floor's mesh the way would be straight, with two points, so a third point also
    // shows that the key picked the walled mesh.
    ASSERT_GE(baked_path.size(), 3u) << "round the wall";
    ASSERT_EQ(baked_path.size(), built_path.size());
    for (std::size_t i = 0; i < built_path.size(); ++i)
        EXPECT_EQ(baked_path[i], built_path[i]) << "corner " << i;

    // Stale means the file was read but holds no mesh of this key; Missing means there is no file.
    EXPECT_EQ(read_baked_mesh(file, key + 1).status, Status::Stale);
    EXPECT_EQ(read_baked_mesh(scratch("none.navmesh"), key).status, Status::Missing);
}

// Recomputes the checksums after a deliberate change, as a careless tool would leave them.
void reseal(Bytes& b) {
    std::uint32_t count = 0;
    std::memcpy(&count, b.data() + 16, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // An entry holds the key at 0, the offset of the mesh data from the start of the file at
        // 8, its size at 16 and its checksum at 24. Entry 1 starts at 24 + 32 = 56, so its
        // checksum is at byte 80.
        unsigned char* entry = b.data() + 24 + 32 * i;
        std::uint64_t offset = 0;
        std::uint64_t size = 0;
        std::memcpy(&offset, entry + 8, 8);
        std::memcpy(&size, entry + 16, 8);
        const auto crc =
            static_cast<std::uint32_t>(crc32(0, b.data() + offset, static_cast<uInt>(size)));
        std::memcpy(entry + 24, &crc, 4);
    }
    // This has to follow the loop, because the index checksum covers the mesh checksums just
    // written. With two meshes it covers the 64 bytes from 24 on.
    const auto crc = static_cast<std::uint32_t>(crc32(0, b.data() + 24, 32 * count));
    std::memcpy(b.data() + 20, &crc, 4);
}

// Where the first tile of the mesh of `key` starts.
std::size_t first_tile(const Bytes& b, NavMeshKey key) {
    // The key must be in the index: the loop has no other exit and does not look at the entry
    // count.
    for (std::size_t at = 24;; at += 32) {
        std::uint64_t k = 0;
        std::uint64_t offset = 0;
        std::memcpy(&k, b.data() + at, 8);
        std::memcpy(&offset, b.data() + at + 8, 8);
        if (k == key)  // settings, bounds, grid parameters, tile count, tile size
            return offset + 32 + 24 + sizeof(dtNavMeshParams) + 4 + 4;
    }
}

// Where the parts of the tile at `tile` start, as Detour lays them out.
struct TileParts {
    // The header is a copy, so changing it leaves the file's bytes alone. The other members are
    // offsets from the start of the file, not of the tile.
    dtMeshHeader header;
    std::size_t verts;
    std::size_t polys;
    std::size_t details;
    std::size_t detail_tris;
    std::size_t bv;
};

// Adds up the sizes of the parts from the counts in the header, so it must run before a case
// changes those counts.
TileParts parts_of(const Bytes& b, std::size_t tile) {
    TileParts p{};
    std::memcpy(&p.header, b.data() + tile, sizeof(p.header));
    const dtMeshHeader& h = p.header;
    const auto n = [](int count, std::size_t item) {
        // Rounds up to a multiple of 4, as Detour aligns each part: 13 bytes become (13 + 3) & ~3
        // = 16.
        return (static_cast<std::size_t>(count) * item + 3) & ~std::size_t{3};
    };
    p.verts = tile + n(1, sizeof(dtMeshHeader));
    p.polys = p.verts + n(h.vertCount, 12);
    // The links lie between the polygons and the detail meshes. No case touches them, but their
    // size has to be counted to reach what follows.
    p.details = p.polys + n(h.polyCount, sizeof(dtPoly)) + n(h.maxLinkCount, sizeof(dtLink));
    p.detail_tris =
        p.details + n(h.detailMeshCount, sizeof(dtPolyDetail)) + n(h.detailVertCount, 12);
    p.bv = p.detail_tris + n(h.detailTriCount, 4);
    return p;
}

// The first polygon's detail triangles.
std::vector<unsigned char*> first_polygons_triangles(Bytes& b, const TileParts& p) {
    // triBase counts triangles, not bytes, and each takes 4 bytes: three corners and the edge
    // flags. The pointers returned point into `b` and hold only until it is resized.
    dtPolyDetail detail;
    std::memcpy(&detail, b.data() + p.details, sizeof(detail));
    std::vector<unsigned char*> tris;
    for (unsigned t = 0; t < detail.triCount; ++t)
        tris.push_back(b.data() + p.detail_tris + 4 * (detail.triBase + t));
    return tris;
}

TEST_F(BakedMeshFile, DamagedOrCutFilesAreRefusedWithAReasonAndNeverLoaded) {
    const Bytes good = read_bytes(file);
    const std::size_t tile = first_tile(good, key);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    // The cuts fall in the header (10 of 24 bytes), in the first index entry (40 lies between 24
    // and 56) and at the end of the mesh data. The cases that call reseal need it: without it a
    // checksum would refuse the file before the check they aim at is reached.
    const std::vector<Case> cases = {
        {"empty", [](Bytes& b) { b.clear(); }, "shorter than its header"},
        {"cut in the header", [](Bytes& b) { b.resize(10); }, "shorter than its header"},
        {"cut in the index", [](Bytes& b) { b.resize(40); }, "cut short in its index"},
        {"cut in the last mesh", [](Bytes& b) { b.resize(b.size() - 100); }, "cut short"},
        {"one byte short", [](Bytes& b) { b.pop_back(); }, "cut short"},
        {"another kind of file", [](Bytes& b) { b[0] = '{'; }, "not a baked navigation file"},
        {"another version", [](Bytes& b) { b[8] = 9; }, "another format"},
        {"a flipped bit in the index", [](Bytes& b) { b[30] ^= 1; }, "index is damaged"},
        {"a flipped bit in a tile", [tile](Bytes& b) { b[tile + 200] ^= 1; }, "checksum"},
        {"a polygon corner past the tile's vertices, checksums redone",
         [tile](Bytes& b) {
             const TileParts p = parts_of(b, tile);
             // Valid corners run from 0 to vertCount - 1; with 20 vertices this writes 25.
             const auto bad = static_cast<unsigned short>(p.header.vertCount + 5);
             std::memcpy(b.data() + p.polys + offsetof(dtPoly, verts), &bad, sizeof(bad));
             reseal(b);
         },
         "outside its tile"},
        {"a tile's counts past its size, checksums redone",
         [tile](Bytes& b) {
             dtMeshHeader h;
             std::memcpy(&h, b.data() + tile, sizeof(h));
             // Only the count grows, so the header now calls for 4000 bytes more than the tile
             // has.
             h.detailTriCount += 1000;
             std::memcpy(b.data() + tile, &h, sizeof(h));
             reseal(b);
         },
         "size does not match"},
        // Detour looks for the nearest point off a polygon on its outline's edges and reads
        // through a null pointer when there is none.
        {"a polygon's detail triangles with no edge on its outline, checksums redone",
         [tile](Bytes& b) {
             // All triangles of the polygon are cleared, since a single edge left marked would
             // still give Detour an outline to search.
             for (unsigned char* tri : first_polygons_triangles(b, parts_of(b, tile)))
                 tri[3] = 0;
             reseal(b);
         },
         "no edge on its outline"},
        {"a detail triangle's edge flags with an undefined bit, checksums redone",
         [tile](Bytes& b) {
             // The flags take two bits for each of the three edges, bits 0 to 5, so 0x40 is the
             // first bit without a meaning.
             first_polygons_triangles(b, parts_of(b, tile)).front()[3] |= 0x40;
             reseal(b);
         },
         "edge flags"},
        {"a vertex that is not a number, checksums redone",
         [tile](Bytes& b) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             std::memcpy(b.data() + parts_of(b, tile).verts + 4, &nan, sizeof(nan));
             reseal(b);
         },
         "not a number"},
        {"a search tree node that skips past the tree's end, checksums redone",
         [tile](Bytes& b) {
             const TileParts p = parts_of(b, tile);
             // A negative index marks an inner node and says how many nodes to skip when its box
             // is missed. In a tree of 7 nodes this writes -8, which leads from node 0 to node 8,
             // while the last is node 6.
             const int skip = -(p.header.bvNodeCount + 1);
             std::memcpy(b.data() + p.bv + offsetof(dtBVNode, i), &skip, sizeof(skip));
             reseal(b);
         },
         "search tree"},
        {"a tile grid a thousand times finer than the baking's, checksums redone",
         [tile](Bytes& b) {
             // Steps back over the tile count and the tile size, 4 bytes each, to the grid
             // parameters before them.
             const std::size_t params = tile - 8 - sizeof(dtNavMeshParams);
             float width = 0.0f;
             std::memcpy(&width, b.data() + params + offsetof(dtNavMeshParams, tileWidth),
                         sizeof(width));
             width /= 1000.0f;
             std::memcpy(b.data() + params + offsetof(dtNavMeshParams, tileWidth), &width,
                         sizeof(width));
             reseal(b);
         },
         "tile grid"},
    };
    for (const Case& c : cases) {
        // Starting from a fresh copy keeps the damage of one case out of the next and the offset
        // in `tile` valid.
        Bytes bytes = good;
        c.damage(bytes);
        write_bytes(file, bytes);
        const NavBakedLookup baked = read_baked_mesh(file, key);
        EXPECT_EQ(baked.status, Status::Refused) << c.what;
        EXPECT_THAT(baked.error, HasSubstr(c.reason)) << c.what;
        EXPECT_TRUE(baked.mesh.empty()) << c.what;
    }
}

TEST_F(BakedMeshFile, WritingReplacesTheWholeFileAndRefusesAnEmptyMesh) {
    const std::vector<NavBakedMesh> empty = {{key, NavMesh()}};
    EXPECT_THAT(write_baked_meshes(file, empty), HasSubstr("empty mesh"));
    EXPECT_EQ(read_baked_mesh(file, key).status, Status::Found) << "the old file stays";

    // The new file holds key + 1 only, so the old key turning stale shows that the write replaced
    // the entries and did not add to them.
    const std::vector<NavBakedMesh> other = {{key + 1, mesh}};
    EXPECT_EQ(write_baked_meshes(file, other), "");
    EXPECT_EQ(read_baked_mesh(file, key).status, Status::Stale);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
}

}  // namespace
}  // namespace kw::engine::testing

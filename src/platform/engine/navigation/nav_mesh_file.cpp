/*
 * Stores baked navigation meshes in one file and loads a single one back by its key. Writing turns
 * each mesh into a record of settings, grid parameters and raw Detour tiles, builds an index with
 * offsets and checksums, and puts the finished file in place by a rename. Reading goes from the
 * outside in: kind of file, header, index checksum, the entry's range, the record's checksum, then
 * the structure of each tile before Detour gets it. Detour follows the indices inside a tile
 * without checking them, so this order matters. A key that is not in a readable index is reported
 * as stale, damage as refused.
 */
#include "platform/engine/navigation/nav_mesh_file.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <zlib.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/engine/navigation/nav_mesh_data.hpp"

namespace kw::engine {
namespace {

// File: magic, version, mesh count, checksum of the index, the index (key, offset, size and
// checksum of each mesh's record), then the records. Numbers are little-endian as written on
// the machines the game runs on; the byte-order mark refuses a file from any other.
constexpr char kMagic[8] = {'K', 'W', 'N', 'A', 'V', 'M', 'S', 'H'};
// Records are raw copies of structs, so a change to NavSettings, IndexEntry or the order of the
// writes needs a new number here.
constexpr std::uint32_t kVersion = 1;
// A machine of the other byte order reads this as 0x04030201, which does not match.
constexpr std::uint32_t kByteOrder = 0x01020304u;
// Enforced when writing and when reading; it also bounds the index size computed from a count in
// the file.
constexpr std::uint32_t kMaxMeshes = 4096;
constexpr std::uint32_t kMaxTiles = 1u << 16;
// Keeps the section sizes in check_tile far from overflowing: 1 << 24 vertices of 12 bytes are
// 201,326,592 bytes.
constexpr int kMaxCount = 1 << 24;

// Written as raw bytes. The last field fills the struct to 32 bytes, so no padding with undefined
// content gets into the file or its checksum.
struct IndexEntry {
    std::uint64_t key;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint32_t crc;
    std::uint32_t reserved;
};
// 8 + 4 * 4 = 24 bytes: the magic, then version, byte order, mesh count and index checksum.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 4 * sizeof(std::uint32_t);

// zlib takes the length as a uInt, which may be narrower than size_t, so large data goes in pieces
// of at most 1 GiB with the running value carried over. Empty data gives 0.
std::uint32_t crc_of(const unsigned char* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

class Writer {
public:
    // Appends the object's bytes as they lie in memory, so T must be trivially copyable and hold
    // no pointers. An array such as kMagic is written whole.
    template <class T>
    void put(const T& v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void put_bytes(const unsigned char* p, std::size_t n) { bytes.insert(bytes.end(), p, p + n); }
    std::vector<unsigned char> bytes;
};

// Reads fixed-size values from a span, failing (not reading past it) once one does not fit.
class Reader {
public:
    // Keeps only a pointer: the bytes must outlive the reader and whatever take() returns.
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    bool get(T& v) {
        // at_ does not pass size_, so the subtraction cannot wrap, whereas at_ + sizeof(T)
        // compared with size_ could for large values. A failed read leaves v and the position
        // unchanged.
        if (size_ - at_ < sizeof(T))
            return false;
        // Copied because the position need not be aligned for T.
        std::memcpy(&v, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    const unsigned char* take(std::size_t n) {
        if (size_ - at_ < n)
            return nullptr;
        const unsigned char* p = data_ + at_;
        at_ += n;
        return p;
    }
    bool done() const { return at_ == size_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Rounds up to a multiple of four: 5 becomes 8 and 8 stays 8.
std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

bool count_ok(int n) {
    return n >= 0 && n <= kMaxCount;
}

// Each detail triangle's fourth byte holds a 2-bit flag per edge; only "on the polygon's
// outline" is defined.
constexpr unsigned kOutlineEdges =
    DT_DETAIL_EDGE_BOUNDARY | DT_DETAIL_EDGE_BOUNDARY << 2 | DT_DETAIL_EDGE_BOUNDARY << 4;
// The search tree stores bounds as 16-bit steps of the tile's box.
constexpr float kMaxQuantized = 65535.0f;

bool finite_points(const unsigned char* data, int count) {
    for (int i = 0; i < 3 * count; ++i) {
        float v = 0.0f;
        std::memcpy(&v, data + static_cast<std::size_t>(i) * sizeof(float), sizeof(v));
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// The tile's box and the scale of its search tree: every query clamps to the box and
// quantizes positions in it, so both must be numbers and the steps must fit 16 bits.
bool bounds_ok(const dtMeshHeader& h) {
    for (int k = 0; k < 3; ++k) {
        // Infinities and NaN are caught first, since a comparison with NaN is false and would let
        // the box through.
        if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]) || h.bmin[k] > h.bmax[k])
            return false;
        // Phrased as a negation so that a NaN scale fails too. A box 48 m long with a scale of 5
        // steps per metre needs 240 steps. Without a search tree the scale is not looked at.
        if (h.bvNodeCount > 0 &&
            !(h.bvQuantFactor > 0.0f && (h.bmax[k] - h.bmin[k]) * h.bvQuantFactor <= kMaxQuantized))
            return false;
    }
    return true;
}

// Checks one tile as Detour lays it out, so that no index in it points outside the tile and
// nothing a query follows is missing.
std::string check_tile(const unsigned char* data, std::size_t size) {
    // Must come before the copy, which reads a whole header.
    if (size < sizeof(dtMeshHeader))
        return "a tile is shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof(h));
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "a tile has the wrong magic number or version";
    // Signs and limits are settled here, before the counts are cast to size_t and multiplied.
    for (int n : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                  h.detailTriCount, h.bvNodeCount, h.offMeshConCount, h.layer}) {
        if (!count_ok(n))
            return "a tile has a count out of range";
    }
    // Neighbours are looked for one cell either side.
    if (h.x < -kMaxCount || h.x > kMaxCount || h.y < -kMaxCount || h.y > kMaxCount)
        return "a tile lies outside any grid";
    if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount)
        return "a tile has parts this game does not make";
    // Adding a tile threads its free links through the last one.
    if (h.maxLinkCount < 1)
        return "a tile has no room for links";
    if (!bounds_ok(h))
        return "a tile's bounds are not numbers";
    // Bytes of one section, padded to four as Detour pads it.
    const auto n = [](int count, std::size_t item) {
        return align4(static_cast<std::size_t>(count) * item);
    };
    // The sections follow one another in the order dtNavMesh::addTile expects: vertices, polygons,
    // links, detail meshes, detail vertices, detail triangles, search tree. Three vertices take 36
    // bytes, so the polygons would then start at verts_at + 36.
    const std::size_t verts_at = align4(sizeof(dtMeshHeader));
    const std::size_t polys_at = verts_at + n(h.vertCount, 3 * sizeof(float));
    const std::size_t links_at = polys_at + n(h.polyCount, sizeof(dtPoly));
    const std::size_t details_at = links_at + n(h.maxLinkCount, sizeof(dtLink));
    const std::size_t detail_verts_at = details_at + n(h.detailMeshCount, sizeof(dtPolyDetail));
    const std::size_t detail_tris_at = detail_verts_at + n(h.detailVertCount, 3 * sizeof(float));
    const std::size_t bv_at = detail_tris_at + n(h.detailTriCount, 4);
    const std::size_t end = bv_at + n(h.bvNodeCount, sizeof(dtBVNode));
    // Demands an exact match, not just enough room. Every offset above then lies within the data,
    // which the reads below rely on.
    if (end != size)
        return "a tile's size does not match its counts";
    if (!finite_points(data + verts_at, h.vertCount) ||
        !finite_points(data + detail_verts_at, h.detailVertCount))
        return "a tile has a vertex that is not a number";
    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, data + polys_at + static_cast<std::size_t>(i) * sizeof(dtPoly),
                    sizeof(poly));
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 ||
            poly.vertCount > DT_VERTS_PER_POLYGON)
            return "a tile has a malformed polygon";
        for (int j = 0; j < poly.vertCount; ++j) {
            // Neighbours inside the tile are numbered from 1, with 0 for none, so among 10
            // polygons the value 10 is valid and names polygon 9. With DT_EXT_LINK set, the value
            // names a side of the tile and not a polygon.
            const unsigned short nei = poly.neis[j];
            if (poly.verts[j] >= h.vertCount ||
                ((nei & DT_EXT_LINK) == 0 && nei > static_cast<unsigned>(h.polyCount)))
                return "a polygon points outside its tile";
        }
        dtPolyDetail detail;
        std::memcpy(&detail, data + details_at + static_cast<std::size_t>(i) * sizeof(dtPolyDetail),
                    sizeof(detail));
        // Added in 64 bits: in 32 bits a base of 0xFFFFFFFF plus 1 would wrap to 0 and pass.
        if (std::uint64_t{detail.vertBase} + detail.vertCount >
                static_cast<std::uint64_t>(h.detailVertCount) ||
            std::uint64_t{detail.triBase} + detail.triCount >
                static_cast<std::uint64_t>(h.detailTriCount))
            return "a polygon's detail mesh points outside its tile";
        // Detail triangles number the polygon's own corners first and its extra detail vertices
        // after them. With 4 corners and 2 extra vertices, 0 to 5 are valid.
        const unsigned corners = static_cast<unsigned>(poly.vertCount) + detail.vertCount;
        bool outline = false;
        for (unsigned t = 0; t < detail.triCount; ++t) {
            const unsigned char* tri = data + detail_tris_at + 4 * (detail.triBase + t);
            if (tri[0] >= corners || tri[1] >= corners || tri[2] >= corners)
                return "a detail triangle points outside its polygon";
            if ((tri[3] & ~kOutlineEdges) != 0)
                return "a detail triangle has edge flags this game does not make";
            outline = outline || (tri[3] & kOutlineEdges) != 0;
        }
        // The nearest point to a position off the polygon is looked for on these edges.
        if (!outline)
            return "a polygon's detail mesh has no edge on its outline";
    }
    // A query moves on by a node's span when it skips the subtree. Of 10 nodes, node 4 may span at
    // most 6, which lands exactly on the end. The negation is done in 64 bits because the lowest
    // int has no positive counterpart.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode node;
        std::memcpy(&node, data + bv_at + static_cast<std::size_t>(i) * sizeof(dtBVNode),
                    sizeof(node));
        // A leaf holds a polygon; any other node the number of nodes its subtree spans.
        if (node.i >= h.polyCount ||
            (node.i < 0 &&
             -static_cast<std::int64_t>(node.i) > static_cast<std::int64_t>(h.bvNodeCount - i)))
            return "a tile's search tree points outside it";
    }
    return {};
}

// Writes no names or tags, so the order here and in get_settings must stay the same.
void put_settings(Writer& w, const NavSettings& s) {
    for (float v : {s.agent_radius, s.agent_height, s.max_climb, s.max_slope, s.cell_size,
                    s.cell_height, s.min_region_area})
        w.put(v);
    w.put(static_cast<std::int32_t>(s.tile_size));
}

bool get_settings(Reader& r, NavSettings& s) {
    std::int32_t tile_size = 0;
    // Stops at the first value that does not fit and leaves the later fields alone; the caller
    // gives up on the record then.
    const bool ok = r.get(s.agent_radius) && r.get(s.agent_height) && r.get(s.max_climb) &&
                    r.get(s.max_slope) && r.get(s.cell_size) && r.get(s.cell_height) &&
                    r.get(s.min_region_area) && r.get(tile_size);
    s.tile_size = tile_size;
    return ok;
}

// Lays out settings, bounds, grid parameters, tile count, then each tile as its size and bytes;
// mesh_of reads in the same order.
std::vector<unsigned char> record_of(const NavMeshData& data) {
    Writer w;
    put_settings(w, data.settings);
    w.put(data.min);
    w.put(data.max);
    w.put(*data.mesh->getParams());
    const dtNavMesh& nav = *data.mesh;
    // Counted in a pass of its own because the number precedes the tiles. Unused slots of the mesh
    // have a null header and are left out.
    std::uint32_t tiles = 0;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
        tiles += nav.getTile(i)->header != nullptr ? 1 : 0;
    w.put(tiles);
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        if (tile->header == nullptr)
            continue;
        w.put(static_cast<std::uint32_t>(tile->dataSize));
        // The bytes include the links made at run time; addTile builds these anew on loading.
        w.put_bytes(tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    // A member of a local is not moved implicitly, so without std::move the whole record would be
    // copied.
    return std::move(w.bytes);
}

// Assigns out only on success. On an early return the shared data frees the tiles added so far.
std::string mesh_of(const unsigned char* bytes, std::size_t size, NavMesh& out) {
    Reader r(bytes, size);
    auto data = std::make_shared<NavMeshData>();
    dtNavMeshParams params{};
    std::uint32_t tiles = 0;
    if (!get_settings(r, data->settings) || !r.get(data->min) || !r.get(data->max) ||
        !r.get(params) || !r.get(tiles))
        return "a mesh record is cut short";
    // The tile limit comes before init(), which allocates for maxTiles slots whatever the number
    // of tiles that follow.
    if (!nav_settings_error(data->settings).empty() || tiles > kMaxTiles || params.maxTiles <= 0 ||
        static_cast<std::uint32_t>(params.maxTiles) > kMaxTiles ||
        tiles > static_cast<std::uint32_t>(params.maxTiles) || params.maxPolys <= 0)
        return "a mesh record has impossible settings";
    // Queries visit every tile cell a box touches: a grid finer than the baking's tiles would
    // make one visit millions.
    const float least_tile =
        static_cast<float>(data->settings.tile_size) * data->settings.cell_size;
    if (!std::isfinite(params.orig[0]) || !std::isfinite(params.orig[1]) ||
        !std::isfinite(params.orig[2]) || !std::isfinite(params.tileWidth) ||
        !std::isfinite(params.tileHeight) || !(params.tileWidth >= least_tile) ||
        !(params.tileHeight >= least_tile))
        return "a mesh record has an impossible tile grid";
    data->mesh.reset(dtAllocNavMesh());
    if (!data->mesh || dtStatusFailed(data->mesh->init(&params)))
        return "the mesh's tile grid cannot be set up";
    for (std::uint32_t i = 0; i < tiles; ++i) {
        std::uint32_t tile_size = 0;
        // A missing size and a tile longer than the rest of the record both end in a null pointer.
        const unsigned char* tile = r.get(tile_size) ? r.take(tile_size) : nullptr;
        if (tile == nullptr)
            return "a mesh record is cut short";
        if (std::string why = check_tile(tile, tile_size); !why.empty())
            return why;
        // The mesh needs memory of its own: addTile writes into the tile, the file's bytes go away
        // after loading, and DT_TILE_FREE_DATA has Detour release the block with dtFree, which
        // calls for dtAlloc.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile_size, DT_ALLOC_PERM));
        if (copy == nullptr)
            return "out of memory";
        std::memcpy(copy, tile, tile_size);
        if (dtStatusFailed(data->mesh->addTile(copy, static_cast<int>(tile_size), DT_TILE_FREE_DATA,
                                               0, nullptr))) {
            // Detour takes ownership only when addTile succeeds, so after a failure the block is
            // still ours to free.
            dtFree(copy);
            return "a tile does not fit the mesh's grid";
        }
        dtMeshHeader header;
        std::memcpy(&header, tile, sizeof(header));
        // More polygons than a reference can number would name those of other tiles.
        if (header.polyCount > params.maxPolys)
            return "a tile has more polygons than the mesh can number";
        ++data->tiles;
        data->polygons += header.polyCount;
    }
    if (!r.done())
        return "a mesh record has bytes after its last tile";
    if (data->polygons == 0)
        return "a mesh record has no polygon";
    // Comes after the loop because the connected parts can only be numbered once all tiles are in.
    if (std::string why = finish_mesh_data(*data); !why.empty())
        return why;
    out = NavMeshAccess::wrap(std::move(data));
    return {};
}

// Gives nothing when the file cannot be opened, its size cannot be told or fewer bytes arrive than
// that size. An empty file gives an empty vector, which the header check then turns down.
std::optional<std::vector<unsigned char>> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

}  // namespace

std::string write_baked_meshes(const std::filesystem::path& path,
                               std::span<const NavBakedMesh> meshes) {
    if (meshes.size() > kMaxMeshes)
        return "more than " + std::to_string(kMaxMeshes) + " meshes";
    std::vector<std::vector<unsigned char>> records;
    for (const NavBakedMesh& m : meshes) {
        // All records are made before the disk is touched, so an empty mesh in the list leaves an
        // existing file as it was.
        const auto& data = NavMeshAccess::data(m.mesh);
        if (!data)
            return "an empty mesh cannot be baked";
        records.push_back(record_of(*data));
    }
    Writer index;
    // Offsets count from the start of the file. With two meshes the first record is at 24 + 2 * 32
    // = 88; if it has 100 bytes, the second is at 188.
    std::uint64_t offset = kHeaderSize + meshes.size() * sizeof(IndexEntry);
    for (std::size_t i = 0; i < records.size(); ++i) {
        index.put(IndexEntry{meshes[i].key, offset, records[i].size(),
                             crc_of(records[i].data(), records[i].size()), 0});
        offset += records[i].size();
    }
    Writer file;
    file.put(kMagic);
    file.put(kVersion);
    file.put(kByteOrder);
    file.put(static_cast<std::uint32_t>(meshes.size()));
    // Covers the index alone; the checksum of each record is inside the index and so is covered in
    // turn.
    file.put(crc_of(index.bytes.data(), index.bytes.size()));
    file.put_bytes(index.bytes.data(), index.bytes.size());
    for (const auto& record : records)
        file.put_bytes(record.data(), record.size());

    std::error_code ec;
    // The result is not looked at, since a folder that could not be made shows up when the stream
    // below fails to open.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside the target and renamed once complete, so an interrupted write does not leave
    // half a file under the real name.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // Closing flushes what is still buffered, so a full disk is noticed by the test below.
        // That test also covers a failed open or write.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, ec);
            return "cannot write " + partial.string();
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return "cannot replace " + path.string() + ": " + ec.message();
    }
    return {};
}

// A path with nothing at it returns the lookup as constructed, without an error text.
NavBakedLookup read_baked_mesh(const std::filesystem::path& path, NavMeshKey key) {
    NavBakedLookup out;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return out;
    // Sets the status and the reason and returns a copy of out, so that each check can end in a
    // single return.
    const auto refuse = [&](std::string why) {
        out.status = NavBakedLookup::Status::Refused;
        out.error = std::move(why);
        return out;
    };
    // A folder opens as a stream whose size reads as the largest offset there is.
    if (std::filesystem::is_directory(status))
        return refuse("a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        return refuse("not a regular file");
    const auto bytes = read_file(path);
    if (!bytes)
        return refuse("cannot be read");
    Reader header(bytes->data(), bytes->size());
    char magic[8] = {};
    std::uint32_t version = 0;
    std::uint32_t order = 0;
    std::uint32_t count = 0;
    std::uint32_t index_crc = 0;
    if (!header.get(magic) || !header.get(version) || !header.get(order) || !header.get(count) ||
        !header.get(index_crc))
        return refuse("shorter than its header");
    // Tested before the version, so that an unrelated file is not reported as one in another
    // format.
    if (std::memcmp(magic, kMagic, sizeof(kMagic)) != 0)
        return refuse("not a baked navigation file");
    if (version != kVersion || order != kByteOrder)
        return refuse("written in another format (version " + std::to_string(version) + ")");
    // Bounds the product below to 4096 * 32 = 131072 bytes.
    if (count > kMaxMeshes)
        return refuse("its index is damaged");
    const unsigned char* index = header.take(count * sizeof(IndexEntry));
    if (index == nullptr)
        return refuse("cut short in its index");
    if (crc_of(index, count * sizeof(IndexEntry)) != index_crc)
        return refuse("its index is damaged (checksum)");
    for (std::uint32_t i = 0; i < count; ++i) {
        IndexEntry e;
        std::memcpy(&e, index + i * sizeof(IndexEntry), sizeof(e));
        // Compares the size with what remains after the offset, because offset + size could wrap
        // in 64 bits. Entries ahead of the wanted one are checked too.
        if (e.offset > bytes->size() || e.size > bytes->size() - e.offset)
            return refuse("cut short (a mesh ends past the end of the file)");
        if (e.key != key)
            continue;
        const unsigned char* record = bytes->data() + e.offset;
        // Only the record asked for is summed, so damage to another mesh's record does not keep
        // this one from loading.
        if (crc_of(record, e.size) != e.crc)
            return refuse("a mesh is damaged (checksum)");
        if (std::string why = mesh_of(record, e.size, out.mesh); !why.empty()) {
            out.mesh = NavMesh();
            return refuse(std::move(why));
        }
        out.status = NavBakedLookup::Status::Found;
        return out;
    }
    // The index is intact but lacks the key; a file with no meshes ends here as well.
    out.status = NavBakedLookup::Status::Stale;
    return out;
}

}  // namespace kw::engine

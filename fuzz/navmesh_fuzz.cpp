// Baked navigation files: the bytes read as the game reads a scene's baked meshes, looking up
// the key of the file's first mesh; a mesh the reader accepts is then queried, since every part
// of it is checked before Detour sees it. The checksums are put right first: a mutation that
// only breaks one is refused at once and would keep the reader's deeper checks out of reach.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/engine/navigation/nav_mesh_file.hpp"
#include "scratch.hpp"

namespace {

// The file's layout: magic, version, byte order, mesh count, the index's checksum, the index
// (key, offset, size, checksum and a spare word per mesh), then the meshes.
constexpr std::size_t kCountAt = 16;
constexpr std::size_t kIndexCrcAt = 20;
constexpr std::size_t kIndexAt = 24;
constexpr std::size_t kEntrySize = 32;
constexpr std::uint32_t kMaxMeshes = 4096;

template <class T>
T read_at(const std::vector<unsigned char>& bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

template <class T>
void write_at(std::vector<unsigned char>& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

std::uint32_t crc_of(const unsigned char* data, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), data, static_cast<uInt>(size)));
}

// Puts every checksum that can be computed right; returns the first mesh's key.
kw::engine::NavMeshKey repair(std::vector<unsigned char>& bytes) {
    if (bytes.size() < kIndexAt)
        return 0;
    const auto count = read_at<std::uint32_t>(bytes, kCountAt);
    if (count > kMaxMeshes || bytes.size() - kIndexAt < count * kEntrySize)
        return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = kIndexAt + i * kEntrySize;
        const auto offset = read_at<std::uint64_t>(bytes, entry + 8);
        const auto size = read_at<std::uint64_t>(bytes, entry + 16);
        if (offset <= bytes.size() && size <= bytes.size() - offset)
            write_at(bytes, entry + 24, crc_of(bytes.data() + offset, size));
    }
    write_at(bytes, kIndexCrcAt, crc_of(bytes.data() + kIndexAt, count * kEntrySize));
    return count > 0 ? read_at<std::uint64_t>(bytes, kIndexAt) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    const kw::engine::NavMeshKey key = repair(bytes);
    const auto file = kw::fuzz::write_input("Fuzz.navmesh", bytes.data(), bytes.size());
    const kw::engine::NavBakedLookup found = kw::engine::read_baked_mesh(file, key);
    if (found.status == kw::engine::NavBakedLookup::Status::Found) {
        const auto near = found.mesh.nearest_point(glm::vec3(0.0f), glm::vec3(1000.0f));
        if (near)
            static_cast<void>(found.mesh.find_path(*near, *near + glm::vec3(40.0f, 0.0f, 40.0f)));
    }
    return 0;
}

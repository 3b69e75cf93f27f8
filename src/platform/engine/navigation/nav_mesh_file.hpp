#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "platform/engine/navigation/nav_mesh.hpp"
#include "platform/engine/navigation/nav_mesh_key.hpp"

namespace kw::engine {

// A mesh and the key of the input it was built from.
struct NavBakedMesh {
    NavMeshKey key = 0;
    NavMesh mesh;
};

// Writes the meshes (none empty) to one file, replacing it only once the whole file is written.
// Empty on success, else why not.
std::string write_baked_meshes(const std::filesystem::path& path,
                               std::span<const NavBakedMesh> meshes);

struct NavBakedLookup {
    enum class Status {
        Missing,  // no such file
        Found,    // mesh holds the baked mesh of the key
        Stale,    // the file is sound but holds no mesh of the key
        Refused,  // the file is unreadable, truncated or corrupt; error says how
    };
    Status status = Status::Missing;
    NavMesh mesh;
    std::string error;
};

// Looks the key up in a file written by write_baked_meshes. Every part of the chosen mesh is
// checked (checksums, sizes, every index inside its tile) before Detour sees it.
NavBakedLookup read_baked_mesh(const std::filesystem::path& path, NavMeshKey key);

}  // namespace kw::engine

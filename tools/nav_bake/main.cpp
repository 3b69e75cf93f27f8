// Bakes the navigation meshes of the shipped scenes beside their files (assets/scenes/*.navmesh).
// Run it after changing a scene's walkable or obstacle colliders or its "navigation" settings;
// the game builds a mesh at load, and says so, while its baked file is stale.
//
//   kestrel_nav_bake
#include <cstdio>
#include <filesystem>

#include "nav_bake/bake.hpp"

int main(int argc, char**) {
    if (argc != 1) {
        std::fputs("usage: kestrel_nav_bake\n", stderr);
        return 2;
    }
    const auto scratch = std::filesystem::temp_directory_path() / "kestrel-nav-bake";
    int status = 0;
    for (const auto& bake : kw::nav_bake::bake_navigation(scratch)) {
        if (!bake.error.empty()) {
            std::fprintf(stderr, "kestrel_nav_bake: %s: %s\n", bake.scene.c_str(),
                         bake.error.c_str());
            status = 1;
        } else if (bake.meshes > 0) {
            std::printf("%s: %zu meshes -> %s\n", bake.scene.c_str(), bake.meshes,
                        bake.file.string().c_str());
        } else {
            std::printf("%s: no navigation\n", bake.scene.c_str());
        }
    }
    std::filesystem::remove_all(scratch);
    return status;
}

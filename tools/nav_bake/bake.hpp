#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kw::nav_bake {

struct SceneBake {
    std::string scene;
    std::filesystem::path file;  // the scene's baked meshes
    std::size_t meshes = 0;      // 0: the scene needs none and has no file
    std::string error;           // set when the file could not be written
};

// Starts every scene of the build list at every level the menu can choose, as the program does,
// runs its set-up frames with the navigation baking, and writes each scene's meshes (one per
// scenery it can show) beside its file, dropping the file of a scene that needs none. Saves go
// to `scratch`.
std::vector<SceneBake> bake_navigation(const std::filesystem::path& scratch);

}  // namespace kw::nav_bake

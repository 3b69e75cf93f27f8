#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace kw::engine {

// An object template from assets/prefabs: one object entry in the scene-file format.
struct Prefab {
    std::string name;
    std::shared_ptr<const nlohmann::json> definition;

    explicit operator bool() const { return definition != nullptr; }
};

// Loads prefab files on first use and keeps them.
class PrefabLibrary {
public:
    explicit PrefabLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // Throws SceneError when the file is missing or not valid JSON.
    Prefab get(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, Prefab> loaded_;
};

}  // namespace kw::engine

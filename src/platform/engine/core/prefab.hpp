#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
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
    // `name` is the file name in the folder without ".json", never a path. Throws SceneError
    // for a name that is a path, a missing file, a folder, or a file that is not valid JSON.
    Prefab get(const std::string& name);
    const std::filesystem::path& folder() const { return folder_; }

    // Prefabs that scene loads have already built once, as a check.
    bool checked(const std::string& name) const { return checked_.contains(name); }
    void mark_checked(const std::string& name) { checked_.insert(name); }

private:
    std::filesystem::path folder_;
    std::map<std::string, Prefab> loaded_;
    std::set<std::string> checked_;
};

}  // namespace kw::engine

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kw::engine {

// The scenes of the game in order (index 0, 1, ...), from scenes/build_list.json:
// {"scenes": ["Menu", "Mission1"]}; scene NAME lives in scenes/NAME.json.
class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::filesystem::path scene_folder);

    const std::vector<std::string>& names() const { return names_; }
    // -1 when the scene is not in the list.
    int index_of(std::string_view name) const;
    // Throws std::out_of_range for an index outside the list.
    const std::string& name_at(int index) const;
    std::filesystem::path file_for(std::string_view name) const;
    void set_names(std::vector<std::string> names) { names_ = std::move(names); }

private:
    std::filesystem::path folder_;
    std::vector<std::string> names_;
};

}  // namespace kw::engine

/*
 * Reads the ordered list of scene names from build_list.json in the scene folder and translates
 * between a name, its position and its file. The constructor does all the reading and checking;
 * the lookups then work on the names in memory. A missing list is allowed and leaves the names
 * empty, while a malformed one throws SceneError.
 */
#include "platform/engine/core/build_list.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/engine/core/json_file.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {

BuildList::BuildList(std::filesystem::path scene_folder) : folder_(std::move(scene_folder)) {
    const auto file = folder_ / "build_list.json";
    // With the error code, a lookup that fails does not throw and is treated as a missing list.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::status(file, ec)))
        return;  // no list: scenes load by file name only
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(read_json_text(file));
    } catch (const nlohmann::json::exception& e) {
        // Rethrown as SceneError so that the message names the file.
        throw SceneError(file.string(), "", "", e.what());
    }
    // The order of the tests matters: contains() guards the j["scenes"] lookup, and the object
    // test rejects a file whose top level is a bare array.
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        throw SceneError(file.string(), "", "scenes", "expected an array of scene names");
    }
    for (const auto& n : j["scenes"]) {
        if (!n.is_string())
            throw SceneError(file.string(), "", "scenes", "expected names");
        names_.push_back(n.get<std::string>());
    }
}

// Case matters here, and for a name listed twice the first position is returned.
int BuildList::index_of(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The -1 that index_of() gives for an unknown scene is refused here too, so it cannot be used as
// an index by mistake.
const std::string& BuildList::name_at(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) {
        throw std::out_of_range("no scene at build index " + std::to_string(index));
    }
    return names_[static_cast<std::size_t>(index)];
}

// Builds the path without looking at the list or the disk, so unlisted scenes can be named as
// well.
std::filesystem::path BuildList::file_for(std::string_view name) const {
    return folder_ / (std::string(name) + ".json");
}

}  // namespace kw::engine

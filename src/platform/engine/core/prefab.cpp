/*
 * Loads prefabs by name from JSON files in one folder and caches each parsed document, so later
 * requests skip the disk.
 */
#include "platform/engine/core/prefab.hpp"

#include <string_view>

#include "platform/engine/core/json_file.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {
namespace {

// The explicit length 3 keeps the NUL in the set of barred characters; as a plain C string it
// would end there.
bool valid_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

Prefab PrefabLibrary::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end())
        return it->second;
    if (!valid_name(name)) {
        throw SceneError(folder_.string(), "", "",
                         "'" + name + "' is no prefab name (a name, not a path)");
    }
    const auto file = folder_ / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw SceneError(file.string(), "", "", "no prefab '" + name + "'");
    Prefab p{name,
             std::make_shared<const nlohmann::json>(read_json_file(file, JsonFileKind::Object))};
    // Reached only after a successful read, so a failed load is tried again next time.
    loaded_.emplace(name, p);
    return p;
}

}  // namespace kw::engine

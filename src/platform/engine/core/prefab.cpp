#include "platform/engine/core/prefab.hpp"

#include <fstream>

#include "platform/engine/core/scene_error.hpp"

namespace kw::engine {

Prefab PrefabLibrary::get(const std::string& name) {
    if (auto it = loaded_.find(name); it != loaded_.end())
        return it->second;
    const auto file = folder_ / (name + ".json");
    std::ifstream in(file);
    if (!in)
        throw SceneError(file.string(), "", "", "no prefab '" + name + "'");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(file.string(), "", "", std::string("syntax error: ") + e.what());
    }
    Prefab p{name, std::make_shared<const nlohmann::json>(std::move(j))};
    loaded_.emplace(name, p);
    return p;
}

}  // namespace kw::engine

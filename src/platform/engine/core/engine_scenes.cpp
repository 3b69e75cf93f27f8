#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/core/scene_reader.hpp"

namespace kw::engine {
namespace {

// "line L, column C" of a byte offset, for syntax errors people can find.
std::string position_of(const std::string& text, std::size_t byte) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

nlohmann::json parse_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw SceneError(file.string(), "", "", "cannot open the file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SceneError(file.string(), "", "",
                         "syntax error at " + position_of(text, e.byte == 0 ? 0 : e.byte - 1));
    }
}

}  // namespace

std::pair<std::filesystem::path, std::string> Engine::scene_file_for(
    std::string_view name_or_file) const {
    if (build_list_.index_of(name_or_file) >= 0) {
        return {build_list_.file_for(name_or_file), std::string(name_or_file)};
    }
    const std::filesystem::path as_path(name_or_file);
    if (as_path.has_extension() && std::filesystem::is_regular_file(as_path)) {
        return {as_path, as_path.stem().string()};
    }
    const auto in_folder = build_list_.file_for(name_or_file);
    if (!config_.asset_dir.empty() && std::filesystem::is_regular_file(in_folder)) {
        return {in_folder, std::string(name_or_file)};
    }
    throw SceneError(std::string(name_or_file), "", "",
                     "no scene of that name in the build list and no such file");
}

void Engine::load_scene_now(std::string_view name_or_file) {
    auto [file, name] = scene_file_for(name_or_file);
    build_scene(file, name);
}

void Engine::load_scene(std::string_view name) {
    requested_scene_ = scene_file_for(name);
}

void Engine::load_scene(int build_index) {
    requested_scene_ = scene_file_for(build_list_.name_at(build_index));
}

void Engine::reload_scene() {
    if (scene_file_.empty())
        return;
    requested_scene_ = std::make_pair(scene_file_, scene_name_);
}

void Engine::carry_out_scene_load() {
    if (!requested_scene_)
        return;
    auto [file, name] = *requested_scene_;
    requested_scene_.reset();
    build_scene(file, name);
}

void Engine::build_scene(const std::filesystem::path& file, const std::string& name) {
    const std::string label = file.string();
    const nlohmann::json doc = parse_file(file);
    if (!doc.is_object())
        throw SceneError(label, "", "", "expected a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "objects" && it.key() != "settings") {
            throw SceneError(label, "", it.key(), "unknown key");
        }
    }
    const auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        throw SceneError(label, "", "objects", "expected an array of objects");
    }
    const nlohmann::json no_settings = nlohmann::json::object();
    const auto settings_it = doc.find("settings");
    const nlohmann::json& settings = settings_it == doc.end() ? no_settings : *settings_it;
    if (!settings.is_object())
        throw SceneError(label, "", "settings", "expected an object");

    SceneReader reader(*this, label);
    try {
        for (const auto& entry : *objects)
            reader.read_object(entry, nullptr);
        reader.resolve();
        std::set<std::string, std::less<>> known;
        for (auto& s : systems_) {
            const std::string key(s->settings_key());
            if (key.empty())
                continue;
            known.insert(key);
            auto block = settings.find(key);
            try {
                s->read_settings(block == settings.end() ? nullptr : &*block);
            } catch (const std::invalid_argument& e) {
                throw SceneError(label, "", "settings." + key, e.what());
            }
        }
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            if (!known.contains(it.key())) {
                throw SceneError(label, "", "settings." + it.key(), "unknown settings block");
            }
        }
    } catch (...) {
        discard(reader.created());
        throw;
    }

    for (GameObject* root : roots()) {
        if (!root->survives_scene_load())
            destroy(*root);
    }
    remove_destroyed();
    scene_name_ = name;
    scene_file_ = file;
    time_.level_load_time = time_.time;
    for (GameObject* root : reader.roots())
        activate(*root);
    for (auto& s : systems_)
        s->scene_loaded();
}

GameObject& Engine::spawn(const Prefab& prefab, glm::vec3 position, glm::quat rotation) {
    if (!prefab)
        throw SceneError("(spawn)", "", "", "empty template");
    return spawn_entry(*prefab.definition, (prefabs_.folder() / (prefab.name + ".json")).string(),
                       position, rotation);
}

GameObject& Engine::spawn(const GameObject& original, glm::vec3 position, glm::quat rotation) {
    return spawn_entry(write_object(original), "(copy of " + original.path() + ")", position,
                       rotation);
}

GameObject& Engine::spawn_entry(const nlohmann::json& entry, const std::string& label,
                                glm::vec3 position, glm::quat rotation) {
    SceneReader reader(*this, label);
    GameObject* root = nullptr;
    try {
        root = &reader.read_object(entry, nullptr);
        reader.resolve();
    } catch (...) {
        discard(reader.created());
        throw;
    }
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    activate(*root);
    return *root;
}

}  // namespace kw::engine

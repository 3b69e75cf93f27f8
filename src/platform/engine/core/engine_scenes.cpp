/*
 * Loads scenes and spawns objects by reading JSON through a SceneReader and activating the
 * finished roots. load_scene and reload_scene only store a file and name in requested_scene_;
 * carry_out_scene_load takes that request and runs build_scene, while load_scene_now runs it at
 * once. On the deferred path a SceneError is logged and the current objects stay, whereas
 * load_scene_now and spawn pass it to the caller.
 */
#include <set>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/scene_error.hpp"
#include "platform/engine/core/scene_reader.hpp"

namespace kw::engine {

std::pair<std::filesystem::path, std::string> Engine::scene_file_for(
    std::string_view name_or_file) const {
    // The order decides between equal names: the build list wins, then a path with an extension,
    // then a bare name in the asset folder. The path "levels/cave.json" gets the scene name
    // "cave".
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

namespace {

void log_failed_load(const std::string& why) {
    log("Scene not loaded, the current one goes on: " + why);
}

}  // namespace

void Engine::load_scene(std::string_view name) {
    try {
        // A wrong name is reported here, at the call, but the file is read later. A second valid
        // request replaces the first; an invalid one throws before the assignment and leaves the
        // earlier request standing.
        requested_scene_ = scene_file_for(name);
    } catch (const SceneError& e) {
        log_failed_load(e.what());
    }
}

void Engine::load_scene(int build_index) {
    if (build_index < 0 || static_cast<std::size_t>(build_index) >= build_list_.names().size()) {
        log_failed_load("no scene at build index " + std::to_string(build_index));
        return;
    }
    load_scene(build_list_.name_at(build_index));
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
    // Cleared before building, so a broken scene is not tried again on the next call, and a
    // request made while the new scene wakes up is kept. The file and name above are copies and
    // survive this.
    requested_scene_.reset();
    // Nothing of the old scene is touched before the new one is complete, so it can go on.
    try {
        build_scene(file, name);
    } catch (const SceneError& e) {
        log_failed_load(e.what());
    }
}

// Test-builds the prefabs named by the reader's fields, then by recursion those named inside these
// templates. The roots of the scene being built are handed down too, so that templates can be
// resolved against them.
void Engine::check_prefabs(const SceneReader& user, const std::vector<GameObject*>& scene_roots,
                           std::set<std::string, std::less<>>& seen) {
    for (const PrefabUse& use : user.prefab_uses()) {
        const Prefab& prefab = use.prefab;
        // The name goes into seen before its template is built, which ends the recursion when
        // prefabs name each other in a circle. The insert comes last in the test, so seen holds
        // just the names this load has to check.
        if (!prefab || prefabs_.checked(prefab.name) || !seen.insert(prefab.name).second)
            continue;
        // Built once and thrown away unawakened: a broken template fails the load, not the
        // frame that first spawns it.
        SceneReader reader(*this, (prefabs_.folder() / (prefab.name + ".json")).string());
        reader.also_resolve_in(scene_roots);
        try {
            reader.read_object(*prefab.definition, nullptr);
            reader.resolve();
            check_prefabs(reader, scene_roots, seen);
        } catch (const SceneError& e) {
            discard(reader.created());
            // Each level wraps the message of the level below, so the final error leads from the
            // scene's field down to the broken template.
            throw SceneError(user.file(), use.object_path, use.field,
                             "the prefab does not build: " + std::string(e.what()));
        }
        discard(reader.created());
    }
}

// Up to the catch block a failure discards the objects read so far and the old roots stay. After
// it the old roots are destroyed and the new ones activated, so any new check that can reject a
// scene belongs before that point.
void Engine::build_scene(const std::filesystem::path& file, const std::string& name) {
    const std::string label = file.string();
    // The shared_ptr keeps the document alive for the references taken into it below.
    const std::shared_ptr<const nlohmann::json> document = scene_documents_.get(file);
    const nlohmann::json& doc = *document;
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
        // Has to follow the reading of all objects, since a reference may name one further down
        // the file.
        reader.resolve();
        std::set<std::string, std::less<>> checked;
        check_prefabs(reader, reader.roots(), checked);
        // Marked only once all templates have built; after a failure they are checked again by the
        // next load.
        for (const std::string& prefab : checked)
            prefabs_.mark_checked(prefab);
        std::set<std::string, std::less<>> known;
        for (auto& s : systems_) {
            const std::string key(s->settings_key());
            if (key.empty())
                continue;
            known.insert(key);
            auto block = settings.find(key);
            try {
                // A system with a settings key is called even when the scene has no block for it,
                // and then gets nullptr.
                s->read_settings(block == settings.end() ? nullptr : &*block);
            } catch (const std::invalid_argument& e) {
                throw SceneError(label, "", "settings." + key, e.what());
            }
        }
        // Has to follow the loop over the systems, because known is complete only then. A misspelt
        // block name fails the load.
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
    // destroy leaves objects marked until the end of the frame; removing them now has the old
    // scene gone before the new objects wake.
    remove_destroyed();
    // Set before activation, so an Awake that asks for the scene or its load time gets the new
    // values.
    scene_name_ = name;
    scene_file_ = file;
    time_.level_load_time = time_.time;
    for (GameObject* root : reader.roots())
        activate(*root);
    // Systems hear of the scene only after all its roots are active.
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
    // The copy goes through JSON: the live original is written out and then read back the way a
    // prefab is.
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
    // Replaces the position and rotation read from the entry, and does so before activate, so
    // Awake finds the object in its place.
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    activate(*root);
    return *root;
}

}  // namespace kw::engine

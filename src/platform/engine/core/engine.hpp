#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/core/build_list.hpp"
#include "platform/engine/core/engine_files.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/input.hpp"
#include "platform/engine/core/prefab.hpp"
#include "platform/engine/core/random.hpp"
#include "platform/engine/core/routine_runner.hpp"
#include "platform/engine/core/scene_documents.hpp"
#include "platform/engine/core/scheduler.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/engine/core/time.hpp"
#include "platform/engine/core/type_lists.hpp"

namespace kw::engine {

class SceneReader;

struct EngineConfig {
    // Holds scenes/ (with build_list.json) and prefabs/.
    std::filesystem::path asset_dir;
    std::uint64_t seed = 0;
};

// The engine: owns every object, drives the frame, loads scenes. One game thread, no locks.
//
// One call of frame(real_dt) runs, in this order:
//   1. time: delta = min(real_dt, max_delta_time) * time_scale; game clock, smoothed delta,
//      frame count and unscaled clocks move on.
//   2. Start of every component enabled since the last frame (before its first Update).
//   3. fixed steps: game time accumulates; for each whole fixed step due (0.02 s of game time):
//      FixedUpdate of all components, the systems' fixed step (physics), then routines waiting
//      for the next fixed step. At time scale 0 no fixed step is due.
//   4. Update of all components (also at time scale 0).
//   5. routines waiting for the next frame, for seconds of game time that have passed, or for a
//      routine that was stopped; then due scheduled calls.
//   6. the systems' frame step (navigation agents, animation).
//   7. LateUpdate of all components.
//   8. end of frame: the systems' end of frame (service events), removal of destroyed objects
//      and components, then a requested scene load or reload; the input snapshot's per-frame
//      edges are cleared.
// Components enabled during a frame get their first Update in the next one.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // real_dt in seconds, >= 0.
    void frame(float real_dt);
    // Runs the debug-drawing hook of every enabled component; the window calls it after a
    // frame to show what components draw.
    void draw_gizmos();

    const Time& time() const { return time_; }
    // Clamped to >= 0.
    void set_time_scale(float scale);
    void set_max_delta_time(float seconds);

    Input& input() { return input_; }
    Random& random() { return random_; }
    RoutineRunner& routines() { return routines_; }
    Scheduler& scheduler() { return scheduler_; }
    PrefabLibrary& prefabs() { return prefabs_; }
    const EngineConfig& config() const { return config_; }

    // A new active root object in the current scene; Awake/OnEnable of components added later
    // run as they are added.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    // Marks the object, its children and their components at once; they go at the end of the
    // frame (OnDisable, OnDestroy), after which references to them read null.
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Copies a template (prefab or live object, with its children) as a new root object; its
    // Awake/OnEnable run at once. Throws SceneError for a bad template.
    GameObject& spawn(const Prefab& prefab, glm::vec3 position, glm::quat rotation);
    GameObject& spawn(const GameObject& original, glm::vec3 position, glm::quat rotation);

    // Active objects only. `name` may be a path "Canvas/Panels/Pause" from a root. Lookups by
    // name, path and tag go through indexes: they cost the objects of that name or tag, not
    // the scene. Among several matches the first created wins.
    GameObject* find(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // Any object, active or not, by its full path from a root.
    GameObject* find_path(std::string_view path) const;
    std::vector<GameObject*> roots() const;
    // Active components, creation order; a type's components are listed from the first
    // lookup on, so later lookups cost only them.
    template <typename T>
    T* find_object_of_type() const {
        for (const TypeLists::Entry& e : of_type<T>()) {
            if (live_and_active(*e.component))
                return static_cast<T*>(e.as_type);
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> find_objects_of_type() const {
        std::vector<T*> out;
        for (const TypeLists::Entry& e : of_type<T>()) {
            if (live_and_active(*e.component))
                out.push_back(static_cast<T*>(e.as_type));
        }
        return out;
    }
    std::size_t object_count() const { return objects_.size(); }

    EngineFiles& files() { return files_; }

    // Asks the program to end after this frame.
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    BuildList& build_list() { return build_list_; }
    // Build the first scene now (start-up, tests). Throws SceneError; nothing of a bad file
    // is left behind.
    void load_scene_now(std::string_view name_or_file);
    // Take effect at the end of the frame. A scene that cannot be loaded (unknown, missing or
    // broken, or using a broken prefab) leaves the current scene running and logs one line.
    void load_scene(std::string_view name);
    void load_scene(int build_index);
    void reload_scene();
    const std::string& scene_name() const { return scene_name_; }
    // The file the current scene was read from; empty before the first load.
    const std::filesystem::path& scene_file() const { return scene_file_; }
    int scene_index() const { return build_list_.index_of(scene_name_); }

    template <typename T>
    T& add_system(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <typename T>
    T* system() const {
        for (const auto& s : systems_) {
            if (auto* t = known_cast<T>(s.get()))
                return t;
        }
        return nullptr;
    }

private:
    // Lifecycle plumbing: objects, components, transforms and the scene reader tell the engine
    // what happened to them.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneReader;
    GameObject& new_object(std::string name);
    void activate(GameObject& object);
    void deactivate(GameObject& object);
    void component_added(Component& component);
    void component_enabled_changed(Component& component);
    // Index upkeep.
    void renamed(GameObject& object, const std::string& old_name);
    void retagged(GameObject& object, const std::string& old_tag);
    // An object moved under a parent marked for destruction is marked too, so that what is
    // marked and what is removed agree.
    void reparented(GameObject& object);

    // Drops objects a failed load or a checked template built, without running their hooks.
    void discard(const std::vector<GameObject*>& unactivated);
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Objects of one name (or tag) in creation order.
    using Index =
        std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>;
    static void index_insert(Index& index, const std::string& key, GameObject& object);
    static void index_erase(Index& index, const std::string& key, const GameObject& object);
    // Removed objects stay in their buckets, which lookups skip, until the removal pass sweeps
    // them: erasing them one by one is quadratic in a large bucket (every "Untagged" object).
    static void index_mark_stale(Index& index, const std::string& key,
                                 std::vector<const std::string*>& stale);
    static void index_sweep(Index& index, std::vector<const std::string*>& stale);
    static const std::vector<GameObject*>* bucket(const Index& index, std::string_view key);
    void index_add(GameObject& object);
    void index_remove(GameObject& object);

    template <typename T>
    const std::vector<TypeLists::Entry>& of_type() const {
        return type_lists_.of(typeid(T), &TypeLists::cast_to<T>, components_);
    }
    static bool live_and_active(const Component& c) {
        return !c.destroying_ && c.game_object().active_in_hierarchy();
    }

    void mark_live(GameObject& object);
    // Marks a component enabled; it waits for the start pass if it never started.
    void enable_now(Component& component);
    void run_starts();
    void run_fixed_steps();
    // Runs `hook` in `list` order on components live for it; with `skip`, those whose hook
    // turned out to be the empty default leave the list, with every component of their type.
    template <typename Hook>
    void each_component(Hook hook, std::vector<Component*>& list, bool Component::*skip = nullptr,
                        std::unordered_set<std::type_index>* idle = nullptr);
    void drop_removed_components();
    void remove_destroyed();
    void remove_object(GameObject& object);
    void finish_component(Component& component);
    void carry_out_scene_load();
    void build_scene(const std::filesystem::path& file, const std::string& name);
    // Builds every template that `user`'s fields name, and theirs, once; throws SceneError
    // naming the field that uses a broken one.
    void check_prefabs(const SceneReader& user, const std::vector<GameObject*>& scene_roots,
                       std::set<std::string, std::less<>>& seen);
    std::pair<std::filesystem::path, std::string> scene_file_for(std::string_view name) const;
    GameObject& spawn_entry(const nlohmann::json& entry, const std::string& label,
                            glm::vec3 position, glm::quat rotation);

    EngineConfig config_;
    Time time_;
    double fixed_accumulator_ = 0.0;
    Input input_;
    Random random_;
    RoutineRunner routines_;
    Scheduler scheduler_;
    PrefabLibrary prefabs_;
    SceneDocuments scene_documents_;
    BuildList build_list_;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t next_sequence_ = 1;
    Index by_name_;  // live objects, not yet removed
    Index by_tag_;
    // Keys of buckets that hold removed objects (pointing into the index, whose keys stay put).
    std::vector<const std::string*> stale_names_;
    std::vector<const std::string*> stale_tags_;
    std::vector<Component*> components_;
    mutable TypeLists type_lists_;  // components_ by looked-up type
    // components_ without those known to do nothing in the hook, in the same order.
    std::vector<Component*> fixed_updaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> late_updaters_;
    // Types whose hook is the empty default: their other components (inactive ones too) leave
    // the lists at once and new ones never join.
    struct IdleTypes {
        std::unordered_set<std::type_index> fixed_update;
        std::unordered_set<std::type_index> update;
        std::unordered_set<std::type_index> late_update;
    } idle_types_;
    // Components enabled since the last start pass that have not started yet (some may have
    // been disabled again), and those still to start in the running pass.
    std::vector<Component*> start_ready_;
    std::vector<Component*> start_pass_;
    std::uint64_t next_component_sequence_ = 1;
    std::vector<GameObject*> pending_objects_;
    std::vector<Component*> pending_components_;
    std::optional<std::pair<std::filesystem::path, std::string>> requested_scene_;
    std::string scene_name_;
    std::filesystem::path scene_file_;
    bool quit_requested_ = false;
    EngineFiles files_;
};

}  // namespace kw::engine

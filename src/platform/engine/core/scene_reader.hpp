#pragma once

#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/core/field_codec.hpp"

namespace kw::engine {

class Engine;
class GameObject;

// Builds objects from scene-file entries without enabling them, so that a bad file leaves
// nothing behind: on SceneError the caller discards created().
//
// Entry: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//         "survive", "components": [{"type": T, "enabled": bool, <field>: value...}],
//         "children": [entries]}
// An entry {"prefab": NAME, ...} is that prefab, with the entry's values overriding the
// prefab's and its components and children added.
// References are object paths, resolved after everything is read: "./A/B" from the root of
// the entry's tree or of the prefab instance it is in ("." is that root), otherwise from a root
// of the scene.
class SceneReader {
public:
    // Objects nested deeper than this (across prefab instances too), or prefab instances
    // nested deeper (prefabs made of prefabs included), fail the load; so does a prefab that
    // contains itself.
    static constexpr int kMaxObjectDepth = 64;

    SceneReader(Engine& engine, std::string file);

    GameObject& read_object(const nlohmann::json& entry, GameObject* parent);
    void resolve();

    const std::vector<GameObject*>& created() const { return created_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Templates that fields of the objects read name (drop templates, ragdolls).
    const std::vector<PrefabUse>& prefab_uses() const { return ctx_.prefab_uses; }
    const std::string& file() const { return file_; }
    // Roots of a scene still being built that paths may also name (checking a prefab that
    // scene uses, before the scene is live).
    void also_resolve_in(const std::vector<GameObject*>& roots) { extra_roots_ = &roots; }

private:
    // A prefab instance's components and children: the prefab's, then the instance's own. The
    // prefab's tree is read where the library keeps it, never copied.
    struct InstanceLists {
        std::vector<const nlohmann::json*> components;
        std::vector<const nlohmann::json*> children;
        std::size_t prefab_children = 0;  // children before this index are the prefab's own
        // The prefab's value under the key is no list.
        bool bad_components = false;
        bool bad_children = false;
        std::deque<nlohmann::json> patched;  // components with the instance's "set" values
    };

    // With `lists`, they stand for the entry's "components" and "children".
    GameObject& read_tree(const nlohmann::json& entry, GameObject* parent,
                          const std::string& parent_path, const InstanceLists* lists = nullptr);
    GameObject& read_prefab_instance(const nlohmann::json& entry, GameObject* parent,
                                     const std::string& parent_path);
    // A prefab instance's "set": {"Type": {field: value}} patches the first component of
    // each type in the prefab's entry.
    void set_fields(InstanceLists& lists, const nlohmann::json& set, const std::string& where);
    // A prefab instance's "without": ["Type", ...] leaves those components out of its whole
    // tree; the types are appended to without_ while the instance is read.
    void leave_out(const nlohmann::json& types, const std::string& where);
    void read_component(GameObject& object, const std::string& path, const nlohmann::json& entry,
                        std::size_t index);
    GameObject* lookup(const Fixup& fixup) const;
    [[noreturn]] void fail(const std::string& object_path, const std::string& field,
                           const std::string& message) const;

    Engine* engine_;
    std::string file_;
    LoadContext ctx_;
    std::vector<GameObject*> created_;
    std::vector<GameObject*> roots_;
    const std::vector<GameObject*>* extra_roots_ = nullptr;
    std::vector<std::string> open_prefabs_;  // the prefab instances being read, outermost first
    int object_depth_ = 0;
    bool starting_prefab_ = false;      // the next object read is the root of a prefab instance
    std::vector<std::string> without_;  // component types the instances being read leave out
};

// The entry that read_object would turn back into a copy of `object` (spawning copies).
// Throws SceneError for a component type the registry does not know.
nlohmann::json write_object(const GameObject& object);

}  // namespace kw::engine

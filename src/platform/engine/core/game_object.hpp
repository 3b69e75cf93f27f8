#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/known_cast.hpp"
#include "platform/engine/core/transform.hpp"

namespace kw::engine {

class Engine;

// A scene object: name, tag, layer, active flag, transform and components. Created and
// destroyed only through the Engine.
class GameObject : public Trackable {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name);
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    // 0..31, the bit of physics layer masks.
    int layer() const { return layer_; }
    void set_layer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool active_self() const { return active_; }
    // Kept up to date as this object or a parent is (de)activated or moved, so asking is cheap.
    bool active_in_hierarchy() const { return in_hierarchy_; }
    // Deactivation disables the components of this object and its children and stops their
    // routines; activation enables them again (Awake first, the first time).
    void set_active(bool active);

    // Kept over scene loads (only meaningful on root objects).
    bool survives_scene_load() const { return survive_; }
    void set_survives_scene_load(bool survive) { survive_ = survive; }
    // Marked for destruction at the end of this frame.
    bool is_destroying() const { return destroying_; }
    // Path from the root, "Canvas/Panels/Pause".
    std::string path() const;

    // Adds a component; its Awake/OnEnable run at once when the object is active.
    template <typename T, typename... Args>
    T& add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* get_component() const {
        for (const auto& c : components_) {
            if (c->destroying_)
                continue;
            if (auto* t = known_cast<T>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroying_)
                continue;
            if (auto* t = known_cast<T>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    // This object first, then its parents.
    template <typename T>
    T* get_component_in_parent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (auto* found = t->game_object().get_component<T>())
                return found;
        }
        return nullptr;
    }
    // This object first, then its children depth first; inactive ones only when asked.
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const {
        auto all = get_components_in_children<T>(include_inactive);
        return all.empty() ? nullptr : all.front();
    }
    template <typename T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(include_inactive, [&](const GameObject& o) {
            for (T* t : o.get_components<T>())
                out.push_back(t);
        });
        return out;
    }

private:
    friend class Engine;
    // Called when this object's own flag or its parent changed.
    void refresh_in_hierarchy();
    template <typename F>
    void collect_in_children(bool include_inactive, F&& visit) const {
        if (!include_inactive && !active_in_hierarchy())
            return;
        visit(*this);
        for (const Transform* child : transform_.children()) {
            child->game_object().collect_in_children(include_inactive, visit);
        }
    }

    Engine* engine_;
    std::uint64_t sequence_ = 0;  // creation order, which lookups by name and tag keep
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool in_hierarchy_ = true;  // active, and so are all its parents
    bool survive_ = false;
    bool destroying_ = false;
    bool removed_ = false;
    bool live_ = false;  // part of the running world (not a scene still being built)
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::get_component() const {
    return object_->get_component<T>();
}

}  // namespace kw::engine

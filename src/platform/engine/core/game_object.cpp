/*
 * Changes the state of a scene object and tells those who depend on it: the engine about names,
 * tags and components, the transform's watchers about the layer, the children about activity. The
 * setters return early when the value stays the same, so a notification means a real change.
 */
#include "platform/engine/core/game_object.hpp"

#include <stdexcept>
#include <utility>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_name(std::string name) {
    if (name == name_)
        return;
    // name_ already holds the new name when the engine is told, so the old one is passed along.
    std::string old = std::exchange(name_, std::move(name));
    engine_->renamed(*this, old);
}

void GameObject::set_tag(std::string tag) {
    if (tag == tag_)
        return;
    std::string old = std::exchange(tag_, std::move(tag));
    engine_->retagged(*this, old);
}

void GameObject::set_layer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::invalid_argument("layer " + std::to_string(layer) + " outside 0..31");
    }
    if (layer == layer_)
        return;
    layer_ = layer;
    transform_.tell_watchers();
}

void GameObject::refresh_in_hierarchy() {
    const Transform* parent = transform_.parent();
    const bool now = active_ && (parent == nullptr || parent->game_object().in_hierarchy_);
    // Unchanged here means unchanged below.
    if (now == in_hierarchy_)
        return;
    // Set before the recursion, because each child works out its own state from this one.
    in_hierarchy_ = now;
    for (Transform* child : transform_.children())
        child->game_object().refresh_in_hierarchy();
}

void GameObject::set_active(bool active) {
    if (active == active_)
        return;
    const bool was = active_in_hierarchy();
    active_ = active;
    refresh_in_hierarchy();
    // Objects of a scene still being built only keep their flags; the engine activates them once
    // the scene is complete.
    if (!live_)
        return;
    const bool now = active_in_hierarchy();
    // Under an inactive parent both was and now are false, so the flag changes without a call to
    // the engine.
    if (was && !now)
        engine_->deactivate(*this);
    if (!was && now)
        engine_->activate(*this);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t != nullptr; t = t->parent()) {
        p = t->game_object().name() + "/" + p;
    }
    return p;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    // typeid looks through the reference to the derived class, so the entry found is that of the
    // actual component type.
    if (c.type_ == nullptr)
        c.type_ = TypeRegistry::global().find(typeid(c));
    // A component added to an object awaiting destruction shares its fate, and get_component skips
    // it.
    if (destroying_)
        c.destroying_ = true;
    // Stored before the engine is told, so that lookups made from its Awake find it.
    components_.push_back(std::move(component));
    engine_->component_added(c);
    return c;
}

}  // namespace kw::engine

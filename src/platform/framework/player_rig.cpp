/*
 * Answers where the player's camera, body, weapon inventory and related components are, and
 * remembers the objects found. Camera, body and named body go through keep_or_search(), which
 * returns the kept object while it passes its checks and otherwise searches and stores the result.
 * The answers build on each other: the body and the inventory ask link(), which asks camera(). The
 * link, walker and bob receiver are not stored but read from their object on each call.
 */
#include "platform/framework/player_rig.hpp"

#include <stdexcept>

#include "platform/engine/core/engine.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/rig_links.hpp"

namespace kw::framework {

namespace {

constexpr const char* kCameraTag = "MainCamera";
constexpr const char* kBodyName = "FPS Player";

// The one rule of the view: what it found still counts while this holds.
bool still_there(const engine::GameObject* object) {
    return object != nullptr && !object->is_destroying() && object->active_in_hierarchy();
}

// What `kept` holds while it is still there and `still_is` it, else what `search` finds, kept.
template <typename StillIs, typename Search>
engine::GameObject* keep_or_search(engine::Ref<engine::GameObject>& kept, StillIs still_is,
                                   Search search) {
    if (engine::GameObject* object = kept.get(); still_there(object) && still_is(*object))
        return object;
    engine::GameObject* found = search();
    // A failed search stores null, so the next call searches again. The result is returned without
    // the checks above, which apply from the next call on.
    kept = found;
    return found;
}

}  // namespace

engine::GameObject* PlayerRig::camera() {
    return keep_or_search(
        camera_, [](const engine::GameObject& o) { return o.compare_tag(kCameraTag); },
        [this] { return engine_.find_with_tag(kCameraTag); });
}

PlayerRigLink* PlayerRig::link() {
    engine::GameObject* camera = this->camera();
    return camera != nullptr ? camera->get_component<PlayerRigLink>() : nullptr;
}

engine::GameObject* PlayerRig::body() {
    // The test accepts whatever body is kept, so a body found by name stays the answer when a link
    // appears later, until that body is gone. A linked object wins over the named one even while
    // inactive, but is then looked up on every call.
    return keep_or_search(
        body_, [](const engine::GameObject&) { return true; },
        [this] {
            PlayerRigLink* rig_link = link();
            engine::GameObject* linked = rig_link != nullptr ? rig_link->player_object() : nullptr;
            return linked != nullptr ? linked : named_body();
        });
}

engine::GameObject* PlayerRig::named_body() {
    return keep_or_search(
        named_body_, [](const engine::GameObject& o) { return o.name() == kBodyName; },
        [this] { return engine_.find(kBodyName); });
}

FPSWalker* PlayerRig::walker() {
    engine::GameObject* body = this->body();
    return body != nullptr ? body->get_component<FPSWalker>() : nullptr;
}

WeaponInventory* PlayerRig::inventory() {
    // WeaponInventory is an interface, so the Ref holds the component behind it and the
    // dynamic_cast gets back to the interface. The component is checked as well as its object,
    // because it can be destroyed while the object lives on.
    if (engine::Component* c = inventory_.get();
        c != nullptr && !c->is_destroying() && still_there(&c->game_object())) {
        return dynamic_cast<WeaponInventory*>(c);
    }
    WeaponInventory* inventory = nullptr;
    if (PlayerRigLink* rig_link = link()) {
        if (engine::GameObject* root = rig_link->weapon_root())
            inventory = root->get_component_in_children<WeaponInventory>();
    }
    // Reached without an inventory when there is no link, no weapon root, or none below that root.
    if (inventory == nullptr)
        inventory = engine_.find_object_of_type<WeaponInventory>();
    inventory_ = inventory != nullptr ? &inventory->component() : nullptr;
    return inventory;
}

BobReceiver* PlayerRig::bob_receiver() {
    engine::GameObject* camera = this->camera();
    return camera != nullptr ? camera->get_component<BobReceiver>() : nullptr;
}

PlayerRig& player_rig(const engine::Engine& engine) {
    auto* rig = engine.system<PlayerRig>();
    if (rig == nullptr)
        throw std::logic_error("this engine has no player rig view");
    return *rig;
}

bool is_within(const engine::GameObject& object, const engine::GameObject& root) {
    // The walk starts at the object itself and climbs until the topmost transform, whose parent is
    // null, so its cost grows with the depth in the hierarchy.
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->game_object() == &root)
            return true;
    }
    return false;
}

}  // namespace kw::framework

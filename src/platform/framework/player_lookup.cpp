/*
 * Finds the player's camera, body and weapon inventory for other code and remembers them between
 * calls. The body and inventory lookups try their own cached entry first, then go through the
 * camera's PlayerRigLink, and search the scene only when that yields nothing. The three share one
 * static cache, which holds results for a single engine.
 */
#include "platform/framework/player_lookup.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/framework/game_links.hpp"

namespace kw::framework {

namespace {

// What the last lookups found, for one engine at a time (everything runs on the game thread).
// A Ref reads null once its object is freed, so a cache never outlives what it names.
struct Found {
    const engine::Engine* engine = nullptr;
    engine::Ref<engine::GameObject> camera;
    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::Component> inventory;
};

// A different engine address clears all three entries together, so objects of one engine are not
// handed to another. Alternating between two engines would therefore repeat the searches on every
// switch.
Found& found_for(const engine::Engine& engine) {
    static Found found;
    if (found.engine != &engine)
        found = Found{&engine, nullptr, nullptr, nullptr};
    return found;
}

bool still_there(const engine::GameObject* object) {
    return object != nullptr && object->active_in_hierarchy();
}

PlayerRigLink* rig_link(const engine::Engine& engine) {
    engine::GameObject* camera = find_main_camera(engine);
    return camera != nullptr ? camera->get_component<PlayerRigLink>() : nullptr;
}

}  // namespace

engine::GameObject* find_main_camera(const engine::Engine& engine) {
    Found& found = found_for(engine);
    if (engine::GameObject* camera = found.camera.get();
        still_there(camera) && camera->compare_tag("MainCamera")) {
        return camera;
    }
    engine::GameObject* camera = engine.find_with_tag("MainCamera");
    // A failed search stores null, which still_there rejects, so the next call searches again and
    // picks up a camera that appears later.
    found.camera = camera;
    return camera;
}

engine::GameObject* find_player_body(const engine::Engine& engine) {
    Found& found = found_for(engine);
    if (engine::GameObject* body = found.body.get(); still_there(body))
        return body;
    engine::GameObject* body = nullptr;
    if (PlayerRigLink* link = rig_link(engine))
        body = link->player_object();
    if (body == nullptr)
        body = engine.find("FPS Player");
    found.body = body;
    return body;
}

WeaponInventory* find_weapon_inventory(const engine::Engine& engine) {
    Found& found = found_for(engine);
    // The component can be on its way out while its object stays active, hence the separate
    // is_destroying test.
    if (engine::Component* c = found.inventory.get();
        c != nullptr && !c->is_destroying() && still_there(&c->game_object())) {
        return dynamic_cast<WeaponInventory*>(c);
    }
    WeaponInventory* inventory = nullptr;
    if (PlayerRigLink* link = rig_link(engine)) {
        if (engine::GameObject* root = link->weapon_root())
            inventory = root->get_component_in_children<WeaponInventory>();
    }
    if (inventory == nullptr)
        inventory = engine.find_object_of_type<WeaponInventory>();
    // The Ref holds the engine component behind the interface, so a cache hit needs the
    // dynamic_cast above to get back to WeaponInventory.
    found.inventory = inventory != nullptr ? &inventory->component() : nullptr;
    return inventory;
}

bool is_within(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->game_object() == &root)
            return true;
    }
    return false;
}

}  // namespace kw::framework

#include "platform/framework/player_lookup.hpp"

#include "platform/engine/core/engine.hpp"
#include "platform/framework/game_links.hpp"

namespace kw::framework {

namespace {

PlayerRigLink* rig_link(const engine::Engine& engine) {
    engine::GameObject* camera = find_main_camera(engine);
    return camera != nullptr ? camera->get_component<PlayerRigLink>() : nullptr;
}

}  // namespace

engine::GameObject* find_main_camera(const engine::Engine& engine) {
    return engine.find_with_tag("MainCamera");
}

engine::GameObject* find_player_body(const engine::Engine& engine) {
    if (PlayerRigLink* link = rig_link(engine)) {
        if (engine::GameObject* body = link->player_object())
            return body;
    }
    return engine.find("FPS Player");
}

WeaponInventory* find_weapon_inventory(const engine::Engine& engine) {
    if (PlayerRigLink* link = rig_link(engine)) {
        if (engine::GameObject* root = link->weapon_root()) {
            if (auto* inventory = root->get_component_in_children<WeaponInventory>())
                return inventory;
        }
    }
    return engine.find_object_of_type<WeaponInventory>();
}

bool is_within(const engine::GameObject& object, const engine::GameObject& root) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->game_object() == &root)
            return true;
    }
    return false;
}

}  // namespace kw::framework

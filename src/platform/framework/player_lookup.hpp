#pragma once

namespace kw::engine {
class Engine;
class GameObject;
}  // namespace kw::engine

namespace kw::framework {

class WeaponInventory;

// Lookups of the player rig from the combat side. Results are valid for this frame only.
// Each lookup keeps what it found (a Ref) and searches again only once that is gone,
// deactivated or, for the camera, retagged; so while a player lives, a lookup costs no search.

// The active object tagged "MainCamera", or nullptr.
engine::GameObject* find_main_camera(const engine::Engine& engine);
// The player's body: the main camera's PlayerRigLink, else the active object named
// "FPS Player"; nullptr when neither exists.
engine::GameObject* find_player_body(const engine::Engine& engine);
// The weapon inventory: below the main camera's weapon root, else anywhere in the scene.
WeaponInventory* find_weapon_inventory(const engine::Engine& engine);
// True when `object` is `root` or below it.
bool is_within(const engine::GameObject& object, const engine::GameObject& root);

}  // namespace kw::framework

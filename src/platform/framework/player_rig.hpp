#pragma once

#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/system.hpp"

namespace kw::engine {
class Component;
class Engine;
class GameObject;
}  // namespace kw::engine

namespace kw::framework {

class BobReceiver;
class FPSWalker;
class PlayerRigLink;
class WeaponInventory;

// The engine's one view of the player rig: the rig camera (the object tagged "MainCamera" that
// carries the PlayerRigLink), the body and its walker, the weapon inventory and the bob
// receiver. Every piece that looks for the player asks this view; the game adds it to each
// engine as a system.
//
// The view keeps what it found and searches again only once that is gone: freed, marked for
// destruction, inactive in the hierarchy, or no longer what it was found as (the camera
// retagged, the named body renamed). So while a player lives, a question costs no search.
// Pointers are valid for the current frame only.
class PlayerRig : public engine::System {
public:
    explicit PlayerRig(const engine::Engine& engine) : engine_(engine) {}

    // The rig camera: the active object tagged "MainCamera" (the first created), or nullptr.
    // Another object so tagged that comes up later (the kill camera) does not take its place.
    engine::GameObject* camera();
    // The rig camera's link to the body and the weapon root, or nullptr.
    PlayerRigLink* link();
    // The player's body: the link's player object, else the named body; nullptr when neither
    // exists.
    engine::GameObject* body();
    // The active object named "FPS Player", the soldiers' target; whether it is the link's
    // player object is up to the scene.
    engine::GameObject* named_body();
    // The body's FPSWalker, or nullptr.
    FPSWalker* walker();
    // The weapon inventory: below the link's weapon root, else anywhere in the scene.
    WeaponInventory* inventory();
    // The rig camera's BobReceiver, or nullptr.
    BobReceiver* bob_receiver();

private:
    const engine::Engine& engine_;
    engine::Ref<engine::GameObject> camera_;
    engine::Ref<engine::GameObject> body_;
    engine::Ref<engine::GameObject> named_body_;
    engine::Ref<engine::Component> inventory_;
};

// The engine's rig view; throws std::logic_error when the engine has none.
PlayerRig& player_rig(const engine::Engine& engine);

// True when `object` is `root` or below it.
bool is_within(const engine::GameObject& object, const engine::GameObject& root);

}  // namespace kw::framework

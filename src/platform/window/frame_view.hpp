#pragma once

#include <cstddef>
#include <glm/glm.hpp>

namespace kw::window {

// The gun drawn in the player's hands: each weapon of the armoury has its own.
enum class WeaponLook { MP5A, M4a1, ShotGun, AK47, Ak74, Awm, P88, Heavy };
inline constexpr std::size_t kWeaponLooks = 8;

struct ViewWeapon {
    bool visible = false;
    glm::mat4 pose{1.0f};  // the weapon object's local-to-world matrix
    WeaponLook look = WeaponLook::M4a1;
};

// What the game shows beyond its render and UI data, gathered by the program each frame: the
// window layer knows no game type.
struct FrameView {
    bool playing = false;  // the player is in control: mouse captured, crosshair shown
    bool scope = false;    // the sniper scope covers the screen
    bool zoomed = false;   // aiming down the sights: the mouse looks at the zoomed sensitivity
    // Another camera (the kill camera) shows the scene: no gun, scope or crosshair of the player.
    bool cutaway = false;
    float fade = 0.0f;  // 0 clear .. 1 black
    bool muzzle_flash = false;
    bool shot = false;  // the player's gun fired this frame (a pad in hand rumbles)
    ViewWeapon weapon;
    int soldiers = 0;  // for the developer overlay
};

}  // namespace kw::window

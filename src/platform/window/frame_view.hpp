#pragma once

#include <glm/glm.hpp>

namespace kw::window {

// The shape of the gun drawn in the player's hands.
enum class WeaponLook { Pistol, Rifle, Sniper, Shotgun, Heavy };

struct ViewWeapon {
    bool visible = false;
    glm::mat4 pose{1.0f};  // the weapon object's local-to-world matrix
    WeaponLook look = WeaponLook::Rifle;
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

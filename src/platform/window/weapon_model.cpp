/*
 * Builds a gun from a few coloured boxes chosen by its look and appends them, placed by the
 * weapon's pose, to the caller's list. The layouts are written in the weapon's own space, with z
 * running forward to the muzzle and y up, and weapon_boxes turns each into a shape instance.
 */
#include "platform/window/weapon_model.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace kw::window {
namespace {

// One box in weapon space, in metres; center is its middle, not a corner.
struct Part {
    glm::vec3 center;
    glm::vec3 size;
    glm::vec3 color;
};

constexpr glm::vec3 kMetal{0.22f, 0.22f, 0.24f};
constexpr glm::vec3 kDarkMetal{0.12f, 0.12f, 0.13f};
constexpr glm::vec3 kWood{0.45f, 0.27f, 0.13f};
constexpr glm::vec3 kPolymer{0.28f, 0.26f, 0.21f};

// The barrels are laid out to end near the 0.6 m muzzle point: the rifle's is centred at 0.53 and
// 0.16 long, so it ends at 0.61. A new look should keep to this, or flashes will appear away from
// the barrel.
std::vector<Part> parts(WeaponLook look) {
    switch (look) {
        case WeaponLook::Pistol:
            return {{{0, 0.03f, 0.5f}, {0.03f, 0.04f, 0.17f}, kMetal},
                    {{0, -0.025f, 0.45f}, {0.028f, 0.085f, 0.045f}, kPolymer}};
        case WeaponLook::Sniper:
            return {{{0, 0, 0.3f}, {0.05f, 0.065f, 0.32f}, kPolymer},
                    {{0, 0.02f, 0.54f}, {0.018f, 0.018f, 0.16f}, kDarkMetal},
                    {{0, 0.065f, 0.3f}, {0.035f, 0.035f, 0.22f}, kDarkMetal},
                    {{0, 0.065f, 0.41f}, {0.045f, 0.045f, 0.03f}, kMetal},
                    {{0, -0.015f, 0.08f}, {0.04f, 0.085f, 0.13f}, kPolymer},
                    {{0, -0.06f, 0.24f}, {0.028f, 0.05f, 0.04f}, kDarkMetal}};
        case WeaponLook::Shotgun:
            return {{{0, 0, 0.28f}, {0.05f, 0.065f, 0.28f}, kMetal},
                    {{0, 0.02f, 0.52f}, {0.024f, 0.024f, 0.2f}, kDarkMetal},
                    {{0, -0.012f, 0.47f}, {0.036f, 0.032f, 0.12f}, kWood},
                    {{0, -0.02f, 0.08f}, {0.04f, 0.08f, 0.14f}, kWood}};
        case WeaponLook::Heavy:
            return {{{0, 0, 0.3f}, {0.08f, 0.095f, 0.34f}, kMetal},
                    {{0, 0.02f, 0.54f}, {0.032f, 0.032f, 0.16f}, kDarkMetal},
                    {{0, -0.08f, 0.3f}, {0.065f, 0.065f, 0.09f}, kPolymer},
                    {{0, 0.065f, 0.24f}, {0.024f, 0.024f, 0.14f}, kDarkMetal}};
        case WeaponLook::Rifle:
            break;
    }
    // The rifle's layout sits after the switch, so a look value without a case also gets a rifle
    // instead of an empty list.
    return {{{0, 0, 0.3f}, {0.045f, 0.07f, 0.3f}, kMetal},
            {{0, 0.02f, 0.53f}, {0.02f, 0.02f, 0.16f}, kDarkMetal},
            {{0, -0.075f, 0.33f}, {0.03f, 0.1f, 0.05f}, kDarkMetal},
            {{0, -0.015f, 0.08f}, {0.038f, 0.075f, 0.14f}, kPolymer},
            {{0, 0.05f, 0.28f}, {0.016f, 0.025f, 0.04f}, kDarkMetal}};
}

}  // namespace

void weapon_boxes(const ViewWeapon& weapon, std::vector<ShapeInstance>& out) {
    // A hidden weapon adds nothing, and entries already in the list are kept in either case, so
    // clearing it is up to the caller.
    if (!weapon.visible)
        return;
    for (const Part& p : parts(weapon.look)) {
        ShapeInstance inst;
        // Scale is applied to the mesh first, then the offset, then the pose; the other order
        // would scale the offset too.
        inst.model = glm::scale(glm::translate(weapon.pose, p.center), p.size);
        inst.color = glm::vec4(p.color, 1.0f);
        inst.size = p.size;
        out.push_back(inst);
    }
}

}  // namespace kw::window

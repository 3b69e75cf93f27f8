#include "platform/window/weapon_parts.hpp"

namespace kw::window {
namespace {

constexpr glm::vec3 kMetal{0.24f, 0.24f, 0.26f};
constexpr glm::vec3 kDarkMetal{0.10f, 0.10f, 0.11f};
constexpr glm::vec3 kBlued{0.15f, 0.16f, 0.19f};
constexpr glm::vec3 kWood{0.42f, 0.24f, 0.11f};
constexpr glm::vec3 kPolymer{0.27f, 0.25f, 0.20f};
constexpr glm::vec3 kOlive{0.26f, 0.28f, 0.18f};
constexpr glm::vec3 kRubber{0.06f, 0.06f, 0.06f};
constexpr glm::vec3 kLens{0.15f, 0.35f, 0.45f};

WeaponPart box(glm::vec3 center, glm::vec3 size, glm::vec3 color, float tilt = 0.0f) {
    return {PartShape::Box, center, size, color, tilt};
}

// A tube from z0 to z1 along the barrel axis through (x, y).
WeaponPart tube(float z0, float z1, float y, float radius, glm::vec3 color, float x = 0.0f) {
    return {PartShape::Tube, {x, y, (z0 + z1) * 0.5f}, {2 * radius, 2 * radius, z1 - z0}, color};
}

WeaponPart ball(glm::vec3 center, float radius, glm::vec3 color) {
    return {PartShape::Ball, center, glm::vec3(2 * radius), color};
}

std::vector<WeaponPart> pistol() {
    return {box({0, 0.032f, 0.505f}, {0.03f, 0.032f, 0.17f}, kBlued),
            box({0, 0.032f, 0.445f}, {0.031f, 0.026f, 0.04f}, kDarkMetal),
            box({0, 0.05f, 0.435f}, {0.022f, 0.008f, 0.008f}, kDarkMetal),
            box({0, 0.051f, 0.585f}, {0.005f, 0.008f, 0.008f}, kDarkMetal),
            box({0, 0.006f, 0.5f}, {0.027f, 0.022f, 0.16f}, kPolymer),
            tube(0.58f, kMuzzleZ, 0.034f, 0.007f, kDarkMetal),
            box({0, -0.035f, 0.44f}, {0.028f, 0.085f, 0.045f}, kPolymer, -0.25f),
            box({0, -0.035f, 0.44f}, {0.03f, 0.06f, 0.03f}, kRubber, -0.25f),
            box({0, -0.078f, 0.45f}, {0.024f, 0.01f, 0.038f}, kDarkMetal, -0.25f),
            box({0, -0.012f, 0.5f}, {0.006f, 0.026f, 0.006f}, kDarkMetal),
            box({0, -0.024f, 0.485f}, {0.006f, 0.004f, 0.05f}, kPolymer),
            box({0, 0.018f, 0.425f}, {0.01f, 0.018f, 0.012f}, kDarkMetal, 0.4f)};
}

std::vector<WeaponPart> rifle() {
    return {box({0, -0.012f, 0.05f}, {0.038f, 0.07f, 0.13f}, kPolymer),
            box({0, -0.016f, -0.018f}, {0.04f, 0.08f, 0.012f}, kRubber),
            tube(0.11f, 0.17f, 0.018f, 0.013f, kDarkMetal),
            box({0, -0.004f, 0.26f}, {0.044f, 0.048f, 0.2f}, kMetal),
            box({0, 0.031f, 0.27f}, {0.04f, 0.024f, 0.22f}, kDarkMetal),
            box({0, 0.047f, 0.27f}, {0.02f, 0.008f, 0.2f}, kDarkMetal),
            box({0, 0.06f, 0.19f}, {0.018f, 0.02f, 0.02f}, kDarkMetal),
            box({0.023f, 0.022f, 0.23f}, {0.006f, 0.014f, 0.03f}, kMetal),
            tube(0.37f, 0.5f, 0.016f, 0.026f, kPolymer),
            box({0, 0.043f, 0.435f}, {0.014f, 0.008f, 0.13f}, kDarkMetal),
            tube(0.5f, 0.575f, 0.018f, 0.009f, kDarkMetal),
            box({0, 0.032f, 0.51f}, {0.02f, 0.018f, 0.016f}, kDarkMetal),
            box({0, 0.058f, 0.51f}, {0.006f, 0.034f, 0.008f}, kDarkMetal),
            tube(0.575f, kMuzzleZ, 0.018f, 0.013f, kDarkMetal),
            box({0, -0.085f, 0.31f}, {0.03f, 0.11f, 0.05f}, kDarkMetal, 0.25f),
            box({0, -0.14f, 0.324f}, {0.032f, 0.01f, 0.054f}, kRubber, 0.25f),
            box({0, -0.065f, 0.18f}, {0.03f, 0.075f, 0.034f}, kPolymer, -0.35f),
            box({0, -0.04f, 0.225f}, {0.01f, 0.006f, 0.055f}, kDarkMetal),
            box({0, -0.03f, 0.215f}, {0.005f, 0.018f, 0.005f}, kDarkMetal)};
}

std::vector<WeaponPart> sniper() {
    return {box({0, -0.025f, 0.05f}, {0.04f, 0.1f, 0.15f}, kOlive),
            box({0, -0.03f, -0.03f}, {0.042f, 0.11f, 0.014f}, kRubber),
            box({0, 0.035f, 0.06f}, {0.034f, 0.022f, 0.12f}, kOlive),
            box({0, -0.006f, 0.165f}, {0.034f, 0.052f, 0.08f}, kOlive),
            box({0, -0.055f, 0.155f}, {0.03f, 0.06f, 0.03f}, kOlive, -0.3f),
            box({0, -0.012f, 0.34f}, {0.046f, 0.05f, 0.26f}, kOlive),
            tube(0.16f, 0.34f, 0.022f, 0.02f, kBlued),
            box({0.03f, 0.02f, 0.21f}, {0.04f, 0.008f, 0.008f}, kMetal),
            ball({0.052f, 0.016f, 0.21f}, 0.01f, kDarkMetal),
            tube(0.34f, 0.575f, 0.022f, 0.011f, kDarkMetal),
            tube(0.575f, kMuzzleZ, 0.022f, 0.016f, kDarkMetal),
            box({0, -0.045f, 0.26f}, {0.03f, 0.04f, 0.06f}, kDarkMetal),
            box({0, -0.04f, 0.195f}, {0.01f, 0.006f, 0.05f}, kDarkMetal),
            box({0, -0.03f, 0.19f}, {0.005f, 0.018f, 0.005f}, kDarkMetal),
            box({0, 0.05f, 0.23f}, {0.022f, 0.03f, 0.014f}, kDarkMetal),
            box({0, 0.05f, 0.35f}, {0.022f, 0.03f, 0.014f}, kDarkMetal),
            tube(0.18f, 0.38f, 0.076f, 0.017f, kDarkMetal),
            tube(0.38f, 0.41f, 0.076f, 0.021f, kDarkMetal),
            tube(0.41f, 0.46f, 0.076f, 0.026f, kDarkMetal),
            tube(0.455f, 0.461f, 0.076f, 0.021f, kLens),
            tube(0.12f, 0.18f, 0.076f, 0.022f, kDarkMetal),
            tube(0.115f, 0.125f, 0.076f, 0.024f, kRubber),
            box({0, 0.102f, 0.29f}, {0.022f, 0.02f, 0.022f}, kMetal),
            box({0.026f, 0.076f, 0.29f}, {0.02f, 0.022f, 0.022f}, kMetal),
            tube(0.42f, 0.52f, -0.045f, 0.004f, kDarkMetal, 0.014f),
            tube(0.42f, 0.52f, -0.045f, 0.004f, kDarkMetal, -0.014f),
            box({0, -0.04f, 0.43f}, {0.04f, 0.012f, 0.02f}, kDarkMetal)};
}

std::vector<WeaponPart> shotgun() {
    return {box({0, -0.022f, 0.07f}, {0.04f, 0.08f, 0.17f}, kWood),
            box({0, -0.028f, -0.02f}, {0.042f, 0.09f, 0.014f}, kRubber),
            box({0, -0.03f, 0.165f}, {0.034f, 0.06f, 0.05f}, kWood, -0.3f),
            box({0, 0.006f, 0.255f}, {0.046f, 0.062f, 0.16f}, kBlued),
            box({0.024f, 0.012f, 0.26f}, {0.004f, 0.022f, 0.07f}, kDarkMetal),
            box({0, -0.03f, 0.235f}, {0.012f, 0.006f, 0.06f}, kDarkMetal),
            box({0, -0.022f, 0.225f}, {0.005f, 0.02f, 0.005f}, kDarkMetal),
            tube(0.335f, kMuzzleZ, 0.022f, 0.013f, kDarkMetal),
            box({0, 0.037f, 0.47f}, {0.008f, 0.004f, 0.26f}, kDarkMetal),
            ball({0, 0.041f, 0.59f}, 0.004f, kMetal),
            tube(0.335f, 0.56f, -0.006f, 0.012f, kBlued),
            tube(0.555f, 0.565f, -0.006f, 0.014f, kMetal),
            box({0, -0.01f, 0.43f}, {0.044f, 0.04f, 0.13f}, kWood),
            box({0, -0.01f, 0.39f}, {0.046f, 0.03f, 0.006f}, kDarkMetal),
            box({0, -0.01f, 0.43f}, {0.046f, 0.03f, 0.006f}, kDarkMetal),
            box({0, -0.01f, 0.47f}, {0.046f, 0.03f, 0.006f}, kDarkMetal)};
}

std::vector<WeaponPart> heavy() {
    return {box({0, -0.01f, 0.06f}, {0.05f, 0.08f, 0.15f}, kPolymer),
            box({0, -0.015f, -0.018f}, {0.052f, 0.09f, 0.012f}, kRubber),
            box({0, 0.0f, 0.27f}, {0.075f, 0.09f, 0.26f}, kMetal),
            box({0, 0.05f, 0.25f}, {0.07f, 0.014f, 0.18f}, kDarkMetal),
            box({0.04f, 0.01f, 0.25f}, {0.008f, 0.03f, 0.07f}, kDarkMetal),
            box({0, -0.08f, 0.18f}, {0.034f, 0.08f, 0.036f}, kPolymer, -0.3f),
            box({0, -0.05f, 0.22f}, {0.012f, 0.006f, 0.06f}, kDarkMetal),
            box({-0.05f, -0.07f, 0.3f}, {0.06f, 0.08f, 0.1f}, kOlive),
            box({-0.05f, -0.025f, 0.3f}, {0.064f, 0.012f, 0.104f}, kDarkMetal),
            box({0, 0.085f, 0.3f}, {0.014f, 0.05f, 0.014f}, kDarkMetal),
            box({0, 0.11f, 0.34f}, {0.014f, 0.012f, 0.1f}, kDarkMetal),
            tube(0.4f, 0.54f, 0.02f, 0.028f, kDarkMetal),
            box({0, 0.048f, 0.47f}, {0.01f, 0.008f, 0.12f}, kMetal),
            box({0.029f, 0.02f, 0.47f}, {0.004f, 0.01f, 0.1f}, kMetal),
            box({-0.029f, 0.02f, 0.47f}, {0.004f, 0.01f, 0.1f}, kMetal),
            tube(0.54f, 0.575f, 0.02f, 0.012f, kDarkMetal),
            tube(0.575f, kMuzzleZ, 0.02f, 0.017f, kDarkMetal),
            box({0, 0.06f, 0.55f}, {0.008f, 0.04f, 0.01f}, kDarkMetal),
            tube(0.44f, 0.56f, -0.025f, 0.005f, kDarkMetal, 0.016f),
            tube(0.44f, 0.56f, -0.025f, 0.005f, kDarkMetal, -0.016f)};
}

}  // namespace

const std::vector<WeaponPart>& weapon_parts(WeaponLook look) {
    static const std::vector<WeaponPart> kPistol = pistol();
    static const std::vector<WeaponPart> kRifle = rifle();
    static const std::vector<WeaponPart> kSniper = sniper();
    static const std::vector<WeaponPart> kShotgun = shotgun();
    static const std::vector<WeaponPart> kHeavy = heavy();
    switch (look) {
        case WeaponLook::Pistol:
            return kPistol;
        case WeaponLook::Sniper:
            return kSniper;
        case WeaponLook::Shotgun:
            return kShotgun;
        case WeaponLook::Heavy:
            return kHeavy;
        case WeaponLook::Rifle:
            break;
    }
    return kRifle;
}

}  // namespace kw::window

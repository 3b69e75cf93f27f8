#include "platform/window/weapon_parts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/window/shape_meshes.hpp"
#include "platform/window/weapon_model.hpp"

namespace kw::window {
namespace {

// The player rig's muzzle flash sphere (radius 6 cm) sits here on every gun.
constexpr glm::vec3 kFlash{0.0f, 0.05f, 0.6f};

struct Look {
    WeaponLook look;
    const char* name;
    bool scoped;
};

constexpr Look kLooks[] = {
    {WeaponLook::MP5A, "MP5A", false},       {WeaponLook::M4a1, "m4a1", false},
    {WeaponLook::ShotGun, "ShotGun", false}, {WeaponLook::AK47, "AK47", false},
    {WeaponLook::Ak74, "Ak74", true},        {WeaponLook::Awm, "Awm", true},
    {WeaponLook::P88, "P88", true},          {WeaponLook::Heavy, "Heavy", true}};

// The flash must sit on the barrel's end: a muzzle tube ends at the flash's depth, close to its
// centre, and no piece of the gun pokes through the flash.
TEST(WeaponParts, EveryGunEndsInABarrelUnderTheMuzzleFlash) {
    for (const Look& l : kLooks) {
        SCOPED_TRACE(l.name);
        const auto& parts = weapon_parts(l.look);
        float front = -1.0f;
        const WeaponPart* muzzle = nullptr;
        for (const WeaponPart& p : parts) {
            const float reach = p.center.z + p.size.z * 0.5f;
            if (reach > front) {
                front = reach;
                muzzle = &p;
            }
        }
        ASSERT_NE(muzzle, nullptr);
        EXPECT_EQ(muzzle->shape, PartShape::Tube);
        EXPECT_NEAR(front, kMuzzleZ, 1e-4f);
        EXPECT_LT(glm::length(glm::vec2(muzzle->center) - glm::vec2(kFlash)), 0.035f);
        for (const WeaponPart& p : parts) {
            EXPECT_GT(std::min({p.size.x, p.size.y, p.size.z}), 0.0f);
        }
    }
}

// Each weapon is found by its rig object's name. The rifles of the sniper family carry a
// scope (a lens at the back of which the player looks) and reach further back than any of the
// others, which have none.
TEST(WeaponParts, ScopedRiflesAreLongerAndCarryALens) {
    float shortest_scoped = 10.0f;
    float longest_other = 0.0f;
    for (const Look& l : kLooks) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(weapon_look_named(l.name), l.look);
        EXPECT_EQ(weapon_look_name(l.look), l.name);
        float back = kMuzzleZ;
        bool lens = false;
        for (const WeaponPart& p : weapon_parts(l.look)) {
            back = std::min(back, p.center.z - p.size.z * 0.5f);
            lens = lens || (p.shape == PartShape::Tube && p.color.b > p.color.r * 2.0f &&
                            p.center.y > 0.07f);
        }
        EXPECT_EQ(lens, l.scoped);
        const float length = kMuzzleZ - back;
        EXPECT_GT(length, 0.45f);
        if (l.scoped)
            shortest_scoped = std::min(shortest_scoped, length);
        else
            longest_other = std::max(longest_other, length);
    }
    EXPECT_GT(shortest_scoped, longest_other);
    EXPECT_FALSE(weapon_look_named("EmptyHands").has_value());
    EXPECT_FALSE(weapon_look_named("mp5a").has_value());
}

// Each piece lands in the batch of its unit mesh, placed by the weapon's pose; a hidden gun
// adds nothing.
TEST(WeaponModel, PiecesGoToTheirMeshesAtTheWeaponsPose) {
    std::array<std::vector<ShapeInstance>, kMeshKinds> out;
    ViewWeapon weapon;
    weapon.look = WeaponLook::Awm;
    weapon_shapes(weapon, out);
    for (const auto& list : out)
        EXPECT_TRUE(list.empty());

    weapon.visible = true;
    weapon.pose = glm::mat4(1.0f);
    weapon.pose[3] = glm::vec4(1.0f, 2.0f, 3.0f, 1.0f);
    weapon_shapes(weapon, out);
    std::size_t total = 0;
    for (const auto& list : out)
        total += list.size();
    EXPECT_EQ(total, weapon_parts(WeaponLook::Awm).size());
    const auto& tubes = out[static_cast<std::size_t>(MeshKind::Cylinder)];
    ASSERT_FALSE(tubes.empty());
    float front = 0.0f;
    for (const ShapeInstance& t : tubes)
        front = std::max(front, t.model[3].z + 0.5f * t.model[2].z);
    EXPECT_NEAR(front, 3.0f + kMuzzleZ, 1e-4f);
    EXPECT_FALSE(out[static_cast<std::size_t>(MeshKind::Sphere)].empty());
}

// The cylinder is closed and its faces point outwards, or barrels would show holes or go dark.
TEST(ShapeMeshes, TheCylinderIsClosedWithOutwardFaces) {
    std::vector<ShapeVertex> v;
    std::vector<unsigned> idx;
    build_shape(MeshKind::Cylinder, v, idx);
    ASSERT_EQ(idx.size() % 3, 0u);
    float area_z = 0.0f;
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const glm::vec3 a(v[idx[i]].position), b(v[idx[i + 1]].position), c(v[idx[i + 2]].position);
        const glm::vec3 n = glm::cross(b - a, c - a);
        const glm::vec3 mid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, mid), 0.0f) << "triangle " << i / 3;
        area_z += n.z * 0.5f;
    }
    EXPECT_NEAR(area_z, 0.0f, 1e-4f);  // caps cancel: the ends are closed
    for (const ShapeVertex& s : v) {
        EXPECT_LE(std::abs(s.position.z), 0.5f + 1e-6f);
        EXPECT_LE(glm::length(glm::vec2(s.position)), 0.5f + 1e-6f);
    }
}

}  // namespace
}  // namespace kw::window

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
};

constexpr Look kLooks[] = {{WeaponLook::Pistol, "pistol"},
                           {WeaponLook::Rifle, "rifle"},
                           {WeaponLook::Sniper, "sniper"},
                           {WeaponLook::Shotgun, "shotgun"},
                           {WeaponLook::Heavy, "heavy"}};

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

// Guns of different kinds must not share a silhouette, and each is built of its pieces rather
// than a single block: the stock end lies well behind the muzzle.
TEST(WeaponParts, EachKindHasItsOwnShapeAndLength) {
    std::vector<float> lengths;
    for (const Look& l : kLooks) {
        SCOPED_TRACE(l.name);
        float back = kMuzzleZ;
        for (const WeaponPart& p : weapon_parts(l.look))
            back = std::min(back, p.center.z - p.size.z * 0.5f);
        lengths.push_back(kMuzzleZ - back);
    }
    EXPECT_LT(lengths[0], 0.25f);  // a pistol is held out in front, no stock
    for (std::size_t i = 1; i < lengths.size(); ++i)
        EXPECT_GT(lengths[i], 0.55f) << kLooks[i].name;
}

// Each piece lands in the batch of its unit mesh, placed by the weapon's pose; a hidden gun
// adds nothing.
TEST(WeaponModel, PiecesGoToTheirMeshesAtTheWeaponsPose) {
    std::array<std::vector<ShapeInstance>, kMeshKinds> out;
    ViewWeapon weapon;
    weapon.look = WeaponLook::Sniper;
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
    EXPECT_EQ(total, weapon_parts(WeaponLook::Sniper).size());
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

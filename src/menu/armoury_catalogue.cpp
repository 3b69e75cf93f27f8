/*
 * Holds the weapon and medic pack tables as compile-time arrays and hands them out as read-only
 * spans. The arrays last for the whole run, so callers may keep pointers into them.
 */
#include "menu/armoury_catalogue.hpp"

#include <array>

#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;

// Markers step by two because each bought weapon uses a pair: Awm 0 and 1, P88 2 and 3, Heavy 4
// and 5. Always-owned weapons carry -1.
constexpr std::array<ArmouryWeapon, 8> kWeapons = {{
    {"MP5A", Family::smg, 2, {}, {}, {}, 0, 0, -1},
    {"m4a1", Family::smg, 3, keys::kM4a1Unlock, "m4a1Cash", "m4a1Gold", 15000, 100, 0},
    {"ShotGun", Family::smg, 4, keys::kShotUnlock, "ShotCash", "ShotGold", 30000, 200, 2},
    {"AK47", Family::smg, 5, keys::kAk47Unlock, "AK47Cash", "Ak47Gold", 75000, 500, 4},
    {"Ak74", Family::sniper, 2, {}, {}, {}, 0, 0, -1},
    {"Awm", Family::sniper, 3, keys::kAwmUnlock, "AwmCash", "AwmGold", 20000, 150, 0},
    {"P88", Family::sniper, 4, keys::kP88Unlock, "P88Cash", "P88Gold", 50000, 250, 2},
    {"Heavy", Family::sniper, 5, keys::kHeavyUnlock, "HeavyCash", "HeavyGold", 100000, 600, 4},
}};

constexpr std::array<MedicPack, 3> kMedicPacks = {{
    {1, 1, 300, 1},
    {2, 3, 800, 2},
    {3, 6, 1400, 4},
}};

}  // namespace

std::span<const ArmouryWeapon> armoury_catalogue() {
    return kWeapons;
}

std::span<const MedicPack> medic_packs() {
    return kMedicPacks;
}

}  // namespace kw::menu

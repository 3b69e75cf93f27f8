/*
 * Holds the constant tables of weapons and medic packs that the armoury handlers search, and hands
 * them out as spans over static storage, so pointers into them stay valid.
 */
#include "menu/armoury_catalogue.hpp"

#include <array>

#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;

// The code of a family's weapon at `index` in armoury order.
constexpr int code(int index) {
    return keys::kFirstWeaponCode + index;
}
// Ties the four weapons per family to the range of codes in the keys; a fifth would need that
// range widened.
static_assert(code(3) == keys::kLastWeaponCode);

// Markers go up in twos because each bought weapon takes a locked and an unlocked one.
constexpr std::array<ArmouryWeapon, 8> kWeapons = {{
    {"MP5A", Family::smg, code(0), {}, {}, {}, 0, 0, -1},
    {"m4a1", Family::smg, code(1), keys::kM4a1Unlock, "m4a1Cash", "m4a1Gold", 15000, 100, 0},
    {"ShotGun", Family::smg, code(2), keys::kShotUnlock, "ShotCash", "ShotGold", 30000, 200, 2},
    {"AK47", Family::smg, code(3), keys::kAk47Unlock, "AK47Cash", "Ak47Gold", 75000, 500, 4},
    {"Ak74", Family::sniper, code(0), {}, {}, {}, 0, 0, -1},
    {"Awm", Family::sniper, code(1), keys::kAwmUnlock, "AwmCash", "AwmGold", 20000, 150, 0},
    {"P88", Family::sniper, code(2), keys::kP88Unlock, "P88Cash", "P88Gold", 50000, 250, 2},
    {"Heavy", Family::sniper, code(3), keys::kHeavyUnlock, "HeavyCash", "HeavyGold", 100000, 600,
     4},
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

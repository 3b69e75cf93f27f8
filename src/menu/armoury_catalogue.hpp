#pragma once

#include <span>
#include <string_view>

namespace kw::menu {

enum class Family { smg, sniper };

// A weapon of the armoury. The equip argument is the weapon's name; its code is what equipping
// stores under the family's key. Weapons that are always owned have no unlock key and no
// prices.
struct ArmouryWeapon {
    std::string_view name;
    Family family;
    int code;
    std::string_view unlock_key;  // empty: always owned
    std::string_view cash_arg;    // purchase arguments
    std::string_view gold_arg;
    int cash_price;
    int gold_price;
    // Index of the locked marker in the family's marker list; the unlocked one follows it.
    int marker;
};

// The eight weapons, per family the always-owned one first, then the three bought ones in
// marker order.
std::span<const ArmouryWeapon> armoury_catalogue();

// A medic pack: bought only with a balance strictly greater than its price.
struct MedicPack {
    int pack;
    int kits;
    int cash_price;
    int gold_price;
};

// Packs 1, 2 and 3.
std::span<const MedicPack> medic_packs();

}  // namespace kw::menu

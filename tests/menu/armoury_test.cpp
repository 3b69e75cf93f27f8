/*
 * Drives the menu's shop by clicks on scene paths and by direct calls of its operations, then
 * compares the progress store with what the panels show. Balances, unlocks, equipped weapons and
 * medic kits live in that store, so a test usually writes it first, lets a frame pass where the
 * labels must catch up, acts, and reads both sides. Tables hold the prices, codes and pack sizes.
 * The last test takes its expected numbers from the rig's prefab file, which holds the bars to the
 * guns' own data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "menu/armoury_catalogue.hpp"
#include "menu_scene.hpp"
#include "platform/engine/core/log.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;
using state::flags;
using testing::MenuScene;

const std::string kArmoury = std::string(testing::kPanels) + "Armoury/";

// Builds the scene path of a weapon's row. The row object must carry the catalogue name exactly,
// and a family other than smg is looked up in the sniper list.
std::string list_of(const ArmouryWeapon& w) {
    return kArmoury + (w.family == Family::smg ? "SmgList/" : "SniperList/") + std::string(w.name);
}

class Armoury : public MenuScene {
protected:
    // Goes in through the main menu's own button, so the armoury is open when a test body starts.
    void SetUp() override {
        open_menu();
        click(std::string(testing::kPanels) + "MainMenu/Weapons");
    }
    // One balance is written on three panels. Returning the three texts together lets a single
    // comparison catch a panel left behind, even one that isn't open.
    std::array<std::string, 3> labels(bool gold) {
        const std::string p = testing::kPanels;
        const char* kind = gold ? "Gold" : "Cash";
        return {text(p + "TopBar/" + kind), text(p + "Armoury/" + kind),
                text(p + "MedicShop/" + kind)};
    }
    bool notice_shown() { return shown(kArmoury + "LowBalance"); }
};

// A purchase argument, the balance of its currency, and what it must leave.
struct PurchaseCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* method;
    const char* arg;
    bool gold;
    int balance;
    const char* unlock_key;  // nullptr: nothing may be bought
    // Balance of the paying currency afterwards; a refused purchase leaves it equal to the
    // starting balance.
    int left;
};

// Armoury already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class Purchases : public Armoury, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(Purchases, ChargeThePriceOrShowTheLowBalanceNotice) {
    const PurchaseCase& c = GetParam();
    const std::string_view balance_key = c.gold ? keys::kTotalGold : keys::kTotalScore;
    const std::string_view other_key = c.gold ? keys::kTotalScore : keys::kTotalGold;
    store().set_int(balance_key, c.balance);
    // An arbitrary non-zero amount in the other currency, so that charging the wrong one would
    // show.
    store().set_int(other_key, 77);
    // The labels take up the stored balances here. A refused purchase changes no balance, so
    // without this frame its labels could still show the old amounts.
    game->frame(kStep);
    const auto other_labels = labels(!c.gold);
    call(c.method, std::string(c.arg));

    EXPECT_EQ(store().get_int(balance_key), c.left);
    EXPECT_EQ(store().get_int(other_key), 77);
    // Goes through all the unlock keys, so a purchase that opens a second weapon fails too. The
    // null check comes first because a string_view can't be compared with a null pointer.
    for (const std::string_view key : keys::kWeaponUnlockKeys)
        EXPECT_EQ(store().get_int(key), c.unlock_key != nullptr && key == c.unlock_key ? 2 : 0)
            << key;
    // At once, before the next refresh: the markers and the paying currency's labels.
    EXPECT_EQ(labels(c.gold),
              (std::array<std::string, 3>{std::to_string(c.left), std::to_string(c.left),
                                          std::to_string(c.left)}));
    EXPECT_EQ(labels(!c.gold), other_labels);
    for (const ArmouryWeapon& w : armoury_catalogue()) {
        // A weapon without an unlock key is owned from the start and has no Locked and Unlocked
        // halves to look at.
        if (w.unlock_key.empty())
            continue;
        const bool bought = c.unlock_key != nullptr && w.unlock_key == c.unlock_key;
        EXPECT_EQ(shown(list_of(w) + "/Locked"), !bought) << w.name;
        EXPECT_EQ(shown(list_of(w) + "/Unlocked"), bought) << w.name;
    }
}

// The cases sit on both sides of a price: 15000 buys the m4a1 and leaves 0, 14999 is refused and
// stays. ShotGunCash starts one above 30000 and keeps 1. The last two have ample money but a bad
// argument: one names a weapon of the other family, the other differs only in the case of a
// letter, and both must leave everything untouched.
INSTANTIATE_TEST_SUITE_P(
    Table, Purchases,
    ::testing::Values(
        PurchaseCase{"M4a1ExactCash", "SMGUnlock", "m4a1Cash", false, 15000, "m4a1Unlock", 0},
        PurchaseCase{"M4a1CashShort", "SMGUnlock", "m4a1Cash", false, 14999, nullptr, 14999},
        PurchaseCase{"M4a1Gold", "SMGUnlock", "m4a1Gold", true, 250, "m4a1Unlock", 150},
        PurchaseCase{"HeavyExactGold", "SniperUnlock", "HeavyGold", true, 600, "HeavyUnlock", 0},
        PurchaseCase{"HeavyGoldShort", "SniperUnlock", "HeavyGold", true, 599, nullptr, 599},
        PurchaseCase{"ShotGunCash", "SMGUnlock", "ShotCash", false, 30001, "ShotUnlock", 1},
        PurchaseCase{"Ak47GoldCase", "SMGUnlock", "Ak47Gold", true, 500, "Ak47Unlock", 0},
        PurchaseCase{"AwmCash", "SniperUnlock", "AwmCash", false, 20000, "AwmUnlock", 0},
        PurchaseCase{"P88Gold", "SniperUnlock", "P88Gold", true, 300, "P88Unlock", 50},
        PurchaseCase{"OtherFamily", "SniperUnlock", "m4a1Cash", false, 90000, nullptr, 90000},
        PurchaseCase{"Unknown", "SMGUnlock", "m4a1cash", false, 90000, nullptr, 90000}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The shop's price list: a balance of exactly the price buys the weapon and leaves nothing.
TEST_F(Armoury, EveryWeaponCostsItsListedPriceInCashAndInGold) {
    struct Price {
        const char* method;
        const char* arg;
        bool gold;
        int price;
        const char* unlock_key;
    };
    // Arguments are matched by exact spelling, so AK47Cash and Ak47Gold differ on purpose while
    // both set Ak47Unlock.
    const Price prices[] = {
        {"SMGUnlock", "m4a1Cash", false, 15000, "m4a1Unlock"},
        {"SMGUnlock", "m4a1Gold", true, 100, "m4a1Unlock"},
        {"SMGUnlock", "ShotCash", false, 30000, "ShotUnlock"},
        {"SMGUnlock", "ShotGold", true, 200, "ShotUnlock"},
        {"SMGUnlock", "AK47Cash", false, 75000, "Ak47Unlock"},
        {"SMGUnlock", "Ak47Gold", true, 500, "Ak47Unlock"},
        {"SniperUnlock", "AwmCash", false, 20000, "AwmUnlock"},
        {"SniperUnlock", "AwmGold", true, 150, "AwmUnlock"},
        {"SniperUnlock", "P88Cash", false, 50000, "P88Unlock"},
        {"SniperUnlock", "P88Gold", true, 250, "P88Unlock"},
        {"SniperUnlock", "HeavyCash", false, 100000, "HeavyUnlock"},
        {"SniperUnlock", "HeavyGold", true, 600, "HeavyUnlock"},
    };
    for (const Price& p : prices) {
        SCOPED_TRACE(p.arg);
        const std::string_view balance_key = p.gold ? keys::kTotalGold : keys::kTotalScore;
        // Two rows share each unlock key. Without clearing it, the gold purchase would find the 2
        // left by the cash purchase and pass without buying anything.
        store().set_int(p.unlock_key, 0);
        store().set_int(balance_key, p.price);
        call(p.method, std::string(p.arg));
        EXPECT_EQ(store().get_int(balance_key), 0);
        EXPECT_EQ(store().get_int(p.unlock_key), 2);
    }
}

TEST_F(Armoury, TheLowBalanceNoticeShowsForOneSecondPerFailedPurchase) {
    click(kArmoury + "SmgList/m4a1/Locked/BuyCash");
    EXPECT_TRUE(notice_shown());
    run(0.5);
    call("SniperUnlock", std::string("AwmGold"));
    run(0.45);
    EXPECT_TRUE(notice_shown());
    // The first failure's hide comes after its own second, whatever followed.
    run(0.1);
    EXPECT_FALSE(notice_shown());
}

// The operation doesn't look at the unlock key: 40000 pays the 20000 price twice and ends at 0.
// What keeps a player from paying twice is the scene, which offers the purchase only on a locked
// row.
TEST_F(Armoury, ABoughtWeaponIsChargedAgainWhenTheOperationIsCalled) {
    store().set_int(keys::kTotalScore, 40000);
    call("SniperUnlock", std::string("AwmCash"));
    call("SniperUnlock", std::string("AwmCash"));
    EXPECT_EQ(store().get_int(keys::kTotalScore), 0);
}

TEST_F(Armoury, TheSceneOffersEquipOnlyForOwnedWeaponsAndPurchaseOnlyForLockedOnes) {
    store().set_int(keys::kAwmUnlock, 2);
    store().set_int(keys::kShotUnlock, 2);
    // SetUp opened the menu before these unlocks were written, so it is opened again on the
    // changed store.
    open_menu();
    click(std::string(testing::kPanels) + "MainMenu/Weapons");
    for (const char* tab : {"SmgTab", "SniperTab"}) {
        click(kArmoury + tab);
        for (const ArmouryWeapon& w : armoury_catalogue()) {
            // Cutting the path at its last slash leaves the list itself. Rows of the list the tab
            // hides are skipped here and checked under their own tab.
            if (!shown(list_of(w).substr(0, list_of(w).rfind('/'))))
                continue;
            // No unlock key means owned from the start. Such a row keeps its controls directly
            // under it, the others under Unlocked.
            const bool owned = w.unlock_key.empty() || store().get_int(w.unlock_key) == 2;
            const std::string owned_row = list_of(w) + (w.unlock_key.empty() ? "/" : "/Unlocked/");
            // The equipped one shows its mark in place of the control.
            EXPECT_EQ(selectable(owned_row + "Equip") || shown(owned_row + "Equipped"), owned)
                << w.name;
            EXPECT_EQ(object(owned_row + "Owned").active_in_hierarchy(), owned) << w.name;
            if (!w.unlock_key.empty()) {
                EXPECT_EQ(selectable(list_of(w) + "/Locked/BuyCash"), !owned) << w.name;
                EXPECT_EQ(selectable(list_of(w) + "/Locked/BuyGold"), !owned) << w.name;
            }
        }
    }
}

TEST_F(Armoury, TheTabsShowOneWeaponListAtATime) {
    EXPECT_TRUE(shown(kArmoury + "SmgList"));
    EXPECT_FALSE(shown(kArmoury + "SniperList"));
    click(kArmoury + "SniperTab");
    EXPECT_FALSE(shown(kArmoury + "SmgList"));
    EXPECT_TRUE(shown(kArmoury + "SniperList"));
    // An argument the operation doesn't know must leave the open list as it was.
    call("gunsView", std::string("smg"));
    EXPECT_TRUE(shown(kArmoury + "SniperList"));
}

// Neither weapon has been bought here, yet both codes are written: equipping relies on the scene
// to offer it only for owned weapons. A name from the other family, or an unknown one, leaves the
// stored code alone.
TEST_F(Armoury, EquippingWritesTheCodeWhateverTheUnlockKey) {
    call("SmgEquip", std::string("AK47"));
    call("SniperEquip", std::string("P88"));
    EXPECT_EQ(store().get_int(keys::kSMG), 5);
    EXPECT_EQ(store().get_int(keys::kSniper), 4);
    call("SmgEquip", std::string("Next"));
    call("SmgEquip", std::string("Awm"));
    call("SniperEquip", std::string("MP5A"));
    EXPECT_EQ(store().get_int(keys::kSMG), 5);
    EXPECT_EQ(store().get_int(keys::kSniper), 4);
    // MP5A starts out equipped, so its row shows the mark instead of the control. After this frame
    // AK47 has the mark and MP5A can be clicked again.
    game->frame(kStep);
    click(kArmoury + "SmgList/MP5A/Equip");
    EXPECT_EQ(store().get_int(keys::kSMG), 2);
}

TEST_F(Armoury, EveryWeaponIsEquippedUnderItsCode) {
    struct Code {
        const char* method;
        const char* weapon;
        std::string_view key;
        int code;
    };
    // Both families use the codes 2 to 5, so a code means something only together with its key.
    const Code codes[] = {
        {"SmgEquip", "MP5A", keys::kSMG, 2},       {"SmgEquip", "m4a1", keys::kSMG, 3},
        {"SmgEquip", "ShotGun", keys::kSMG, 4},    {"SmgEquip", "AK47", keys::kSMG, 5},
        {"SniperEquip", "Ak74", keys::kSniper, 2}, {"SniperEquip", "Awm", keys::kSniper, 3},
        {"SniperEquip", "P88", keys::kSniper, 4},  {"SniperEquip", "Heavy", keys::kSniper, 5},
    };
    for (const Code& c : codes) {
        // Cleared first, so the code read back can only come from this call.
        store().set_int(c.key, 0);
        call(c.method, std::string(c.weapon));
        EXPECT_EQ(store().get_int(c.key), c.code) << c.weapon;
    }
}

// Which row of the armoury shows "Equipped": the mark replaces that row's Equip control.
TEST_F(Armoury, TheEquippedWeaponOfEachFamilyIsMarkedAndTheMarkMovesInTheFrameOfTheClick) {
    // Checks the rows of both families whichever tab is open, so a mark left on the old row fails
    // as well. An empty name matches no weapon and stands for a family without a mark.
    const auto expect_marked = [&](std::string_view smg, std::string_view sniper) {
        for (const ArmouryWeapon& w : armoury_catalogue()) {
            const std::string row = list_of(w) + (w.unlock_key.empty() ? "/" : "/Unlocked/");
            const bool marked = w.name == (w.family == Family::smg ? smg : sniper);
            EXPECT_EQ(shown(row + "Equipped"), marked) << w.name;
            EXPECT_EQ(shown(row + "Equip"), !marked) << w.name;
        }
    };
    // On a fresh save the two weapons that need no purchase are the equipped ones.
    expect_marked("MP5A", "Ak74");
    EXPECT_EQ(text(kArmoury + "SmgList/MP5A/Equipped"), "Equipped");

    // Exactly the price of the Awm. It must be bought first, since its Equip control sits in the
    // Unlocked half of the row.
    store().set_int(keys::kTotalScore, 20000);
    click(kArmoury + "SniperTab");
    click(kArmoury + "SniperList/Awm/Locked/BuyCash");
    click(kArmoury + "SniperList/Awm/Unlocked/Equip");
    EXPECT_EQ(store().get_int(keys::kSniper), 3);
    expect_marked("MP5A", "Awm");

    // A code the armoury offers no row for marks none.
    store().set_int(keys::kSMG, 1);
    game->frame(kStep);
    expect_marked("", "Awm");
}

// A medic pack, the balance of its currency, and the kits and balance it must leave.
struct MedicCase {
    const char* name;
    const char* button;
    bool gold;
    int balance;
    // Kits gained on top of those already held, not the total; 0 means the purchase was refused.
    int kits;
    int left;
};

class MedicPacks : public Armoury, public ::testing::WithParamInterface<MedicCase> {};

// Unlike weapons, a pack isn't sold for a balance equal to its price: 300 is refused, while 301
// buys one kit and leaves 1.
TEST_P(MedicPacks, NeedABalanceStrictlyAboveThePrice) {
    const MedicCase& c = GetParam();
    store().set_int(c.gold ? keys::kTotalGold : keys::kTotalScore, c.balance);
    // Starting with two kits shows that a pack adds to the stock and doesn't overwrite it.
    store().set_int(keys::kMedic, 2);
    click(kArmoury + "Back");
    click(std::string(testing::kPanels) + "TopBar/Medic");
    click(std::string(testing::kPanels) + "MedicShop/" + c.button);
    EXPECT_EQ(store().get_int(keys::kMedic), 2 + c.kits);
    EXPECT_EQ(store().get_int(c.gold ? keys::kTotalGold : keys::kTotalScore), c.left);
    // The store is right as soon as the click is done; the kit label is read only after a frame.
    game->frame(kStep);
    EXPECT_EQ(text(std::string(testing::kPanels) + "MedicShop/Kits"), std::to_string(2 + c.kits));
}

// The packs give 1, 3 and 6 kits for 300, 800 and 1400 cash or 1, 2 and 4 gold. With 5 gold the
// third pack therefore leaves 1, and with 4 it is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, MedicPacks,
    ::testing::Values(MedicCase{"Cash1AtPrice", "Pack1Cash", false, 300, 0, 300},
                      MedicCase{"Cash1AbovePrice", "Pack1Cash", false, 301, 1, 1},
                      MedicCase{"Cash2", "Pack2Cash", false, 801, 3, 1},
                      MedicCase{"Cash3AtPrice", "Pack3Cash", false, 1400, 0, 1400},
                      MedicCase{"Cash3AbovePrice", "Pack3Cash", false, 1401, 6, 1},
                      MedicCase{"Gold2", "Pack2Gold", true, 3, 3, 1},
                      MedicCase{"Gold1AtPrice", "Pack1Gold", true, 1, 0, 1},
                      MedicCase{"Gold1AbovePrice", "Pack1Gold", true, 2, 1, 1},
                      MedicCase{"Gold3AtPrice", "Pack3Gold", true, 4, 0, 4},
                      MedicCase{"Gold3NeedsFive", "Pack3Gold", true, 5, 6, 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Packs are numbered 1 to 3, so 4 and 0 lie just outside on either side. The 5000 cash would cover
// the dearest pack, so a lack of money isn't what stops the first call.
TEST_F(Armoury, AnUnknownMedicPackBuysNothing) {
    store().set_int(keys::kTotalScore, 5000);
    call("GetMedicBtnCash", 4);
    call("GetMedicBtnGold", 0);
    EXPECT_EQ(store().get_int(keys::kTotalScore), 5000);
    EXPECT_EQ(store().get_int(keys::kMedic), 0);
}

TEST_F(Armoury, FreeCashAsksForAVideoOfTheChosenCurrencyAndIgnoresUnknownArguments) {
    // No network has a video ready in a fresh run: each request says so and loads one.
    engine::LogCapture log;
    // The flags record which currency the video is to pay, and a request must leave exactly one of
    // them set.
    call("freecash", std::string("gold"));
    EXPECT_TRUE(flags.gold);
    EXPECT_FALSE(flags.cash);
    EXPECT_EQ(log.count("Reward based video ad is not ready yet."), 1);

    // With a capital C the argument is unknown: the gold choice stands, and the log count stays at
    // 1 because no video was asked for.
    call("freecash", std::string("Cash"));
    EXPECT_TRUE(flags.gold);
    EXPECT_FALSE(flags.cash);
    EXPECT_EQ(log.count("Reward based video ad is not ready yet."), 1);

    click(kArmoury + "Back");
    click(std::string(testing::kPanels) + "TopBar/FreeCash");
    EXPECT_TRUE(flags.cash);
    EXPECT_FALSE(flags.gold);
    EXPECT_EQ(log.count("Reward based video ad is not ready yet."), 2);

    // Gold chosen while a cash video is pending: only gold is paid.
    call("freecash", std::string("gold"));
    EXPECT_TRUE(flags.gold);
    EXPECT_FALSE(flags.cash);
}

// The wait before the request lets a video get ready, and the 40 s afterwards let it play out.
// Gold goes from 4 to 5, and the cash must stay at 10 to show that only the chosen currency is
// paid.
TEST_F(Armoury, AFreeGoldVideoWatchedToItsEndPaysOneGold) {
    store().set_int(keys::kTotalGold, 4);
    store().set_int(keys::kTotalScore, 10);
    run(3.0);  // the services start with the menu and load their videos
    call("freecash", std::string("gold"));
    run(40.0);
    EXPECT_EQ(store().get_int(keys::kTotalGold), 5);
    EXPECT_EQ(store().get_int(keys::kTotalScore), 10);
}

// The armoury's bars tell the truth about the guns the player will hold: each row's numbers are
// its rig weapon's per-shot damage, shots a second and strongest zoom (against a 60 degree
// view), and the bars rank the weapons as the numbers do, the best of each full.
TEST_F(Armoury, EachWeaponsBarsShowItsRigWeaponsDamageFireRateAndZoom) {
    // Read straight from the prefab file, so the expected numbers don't pass through any menu
    // code.
    std::ifstream file(game->prefabs().folder() / "PlayerRig.json");
    const nlohmann::json rig = nlohmann::json::parse(file);
    std::map<std::string, nlohmann::json> guns;
    // Collects the WeaponBehavior components under the name of the object that holds them. The
    // nearest name above is handed down the recursion, since a component is found by its type and
    // filed under its owner. It is a std::function because a lambda held in auto couldn't call
    // itself by name.
    const std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& j, const std::string& name) {
            if (j.is_object()) {
                const std::string here = j.contains("name") ? j["name"].get<std::string>() : name;
                for (const auto& c : j.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == "WeaponBehavior")
                        guns[here] = c;
                for (const auto& item : j.items())
                    walk(item.value(), here);
            } else if (j.is_array()) {
                for (const auto& item : j)
                    walk(item, name);
            }
        };
    walk(rig, "");
    // How one bar is checked: the name of its object, with "Value" added for its label, the number
    // worked out from a gun, and the way that number is written.
    struct Stat {
        const char* bar;
        std::function<double(const nlohmann::json&)> value;
        std::function<std::string(double)> text;
    };
    // Rounds to two decimals, and the stream drops trailing zeros: a fire_rate of 0.15 gives 6.67,
    // one of 0.4 gives 2.5. The label must match this text exactly.
    const auto number = [](double v) {
        std::ostringstream s;
        s << std::round(v * 100.0) / 100.0;
        return s.str();
    };
    const Stat stats[] = {
        {"Damage",
         [](const nlohmann::json& g) {
             // Counts the whole shot: 10 damage with 8 bullets per shot is 80. A gun without a
             // bullet count fires one.
             return g["damage"].get<double>() * g.value("bullets_per_shot", 1);
         },
         [&](double v) { return number(v); }},
        {"FireRate", [](const nlohmann::json& g) { return 1.0 / g["fire_rate"].get<double>(); },
         [&](double v) { return number(v) + "/s"; }},
        {"Zoom",
         [](const nlohmann::json& g) {
             // A narrower view is a stronger zoom: 20 degrees gives 60 / 20 = 3, written "3x". The
             // fallback is evaluated even when min_zoom_fov is present, so each gun needs a
             // zoom_fov.
             return 60.0 / g.value("min_zoom_fov", g["zoom_fov"].get<double>());
         },
         [&](double v) { return number(v) + "x"; }},
    };
    for (const Stat& stat : stats) {
        SCOPED_TRACE(stat.bar);
        std::vector<std::pair<double, float>> rows;
        for (const ArmouryWeapon& w : armoury_catalogue()) {
            const std::string name(w.name);
            // Catalogue names must match the rig's object names. Stopping here matters, because
            // indexing the map with a missing name would add an empty entry with no numbers to
            // read.
            ASSERT_TRUE(guns.contains(name)) << name;
            const double value = stat.value(guns[name]);
            const std::string row = list_of(w) + "/Stats/";
            EXPECT_EQ(text(row + stat.bar + "Value"), stat.text(value)) << name;
            rows.emplace_back(value,
                              object(row + stat.bar).get_component<engine::Image>()->fill_amount);
        }
        // Sorts by value and, where values are equal, by fill, so guns that tie can't fail the
        // order check below. The small margin there allows for float rounding.
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_LE(rows[i - 1].second, rows[i].second + 1e-3f);
        // The strongest gun sets the scale of its bar.
        EXPECT_NEAR(rows.back().second, 1.0f, 1e-3f);
        EXPECT_GT(rows.front().second, 0.0f);  // a weak stat still shows a sliver
    }
    for (const ArmouryWeapon& w : armoury_catalogue()) {
        const std::string& sprite =
            object(list_of(w) + "/Picture").get_component<engine::Image>()->sprite;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the sprite name begins with "gun_".
        EXPECT_EQ(sprite.rfind("gun_", 0), 0u) << w.name;
    }
}

}  // namespace
}  // namespace kw::menu

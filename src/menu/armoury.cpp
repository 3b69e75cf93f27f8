// The armoury, medic shop and free-currency handlers of the menu controller.
#include <algorithm>

#include "menu/menu_panels.hpp"
#include "menu/ui_manager.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/store/store_system.hpp"
#include "services/ads_manager.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

using state::flags;
namespace keys = state::keys;

// Index into SMGLock of the low balance notice, which purchases of both families share.
constexpr std::size_t kLowBalanceNotice = 6;
constexpr std::size_t kSniperList = 0;
constexpr std::size_t kSmgList = 1;
// Handed to invoke together with CloseLowCash, which hides the notice again.
constexpr double kLowBalanceTime = 1.0;

// The family is part of the match because the two families reuse the same codes. The pointer leads
// into the constant catalogue, so it stays valid; an unknown name gives null.
const ArmouryWeapon* find_weapon(Family family, std::string_view name) {
    const auto all = armoury_catalogue();
    const auto it = std::find_if(all.begin(), all.end(), [&](const ArmouryWeapon& w) {
        return w.family == family && w.name == name;
    });
    return it == all.end() ? nullptr : &*it;
}

}  // namespace

void UIManager::gunsView(const std::string& btn) {
    // Both lists must exist before either is switched; kSmgList is the higher index, so this one
    // test covers the two.
    if (GunsView.size() <= kSmgList)
        return;
    if (btn == "Smg") {
        show(GunsView[kSniperList], false);
        show(GunsView[kSmgList], true);
    } else if (btn == "Sniper") {
        show(GunsView[kSniperList], true);
        show(GunsView[kSmgList], false);
    }
}

void UIManager::SmgEquip(const std::string& SMG) {
    // "Next" is not a weapon: it moves on from the main menu to the mission choice, and returns
    // before anything is stored.
    if (SMG == "Next") {
        set_panels({kMainMenu}, false);
        set_panels({kMissionChoice}, true);
        return;
    }
    if (const ArmouryWeapon* w = find_weapon(Family::smg, SMG))
        engine::progress_store(engine()).set_int(keys::kSMG, w->code);
}

void UIManager::SniperEquip(const std::string& Sniper) {
    if (const ArmouryWeapon* w = find_weapon(Family::sniper, Sniper))
        engine::progress_store(engine()).set_int(keys::kSniper, w->code);
}

void UIManager::SMGUnlock(const std::string& btn) {
    unlock(Family::smg, btn);
}

void UIManager::SniperUnlock(const std::string& btn) {
    unlock(Family::sniper, btn);
}

// The argument names both the weapon and the currency. "m4a1Cash" costs 15000 from kTotalScore,
// "m4a1Gold" costs 100 from kTotalGold. An argument that matches no weapon changes nothing.
void UIManager::unlock(Family family, const std::string& btn) {
    const auto all = armoury_catalogue();
    const auto it = std::find_if(all.begin(), all.end(), [&](const ArmouryWeapon& w) {
        // Leaves out the always-owned weapons: they have no price, and their marker of -1 must not
        // reach marker() below.
        return w.family == family && !w.unlock_key.empty() &&
               (w.cash_arg == btn || w.gold_arg == btn);
    });
    if (it == all.end())
        return;
    const bool gold = it->gold_arg == btn;
    const std::string_view balance_key = gold ? keys::kTotalGold : keys::kTotalScore;
    const int price = gold ? it->gold_price : it->cash_price;
    // The outcome has to leave the lambda through bought, since a refusal there just returns
    // without writing.
    engine::ProgressStore& store = engine::progress_store(engine());
    // The debit and the unlock reach the file together or not at all.
    bool bought = false;
    store.transaction([&](engine::StoreTransaction& t) {
        const std::int64_t balance = t.get_int(balance_key);
        // A balance equal to the price is enough here, unlike for medic packs: exactly 15000 buys
        // the m4a1 and leaves 0.
        if (balance < price)
            return;
        t.set_int(it->unlock_key, keys::kUnlocked);
        t.set_int(balance_key, balance - price);
        bought = true;
    });
    if (!bought) {
        if (SMGLock.size() > kLowBalanceNotice)
            show(SMGLock[kLowBalanceNotice], true);
        invoke("CloseLowCash", kLowBalanceTime);
        return;
    }
    // Markers come in pairs, locked then unlocked: the AK47 has marker 4, so 4 is hidden and 5
    // shown.
    show(marker(family, it->marker), false);
    show(marker(family, it->marker + 1), true);
    // Reads the balance back after the transaction, so the display shows what was stored.
    write_currency(gold, store.get_int(balance_key));
}

void UIManager::CloseLowCash() {
    if (SMGLock.size() > kLowBalanceNotice)
        show(SMGLock[kLowBalanceNotice], false);
}

void UIManager::MedicBtn() {
    set_panels({kMedicShop}, true);
}

void UIManager::GetMedicBtnCash(int btn) {
    buy_medic(btn, false);
}

void UIManager::GetMedicBtnGold(int btn) {
    buy_medic(btn, true);
}

// Shared by the cash and gold buttons. The kits are added to those already held, and a pack number
// not in the list does nothing.
void UIManager::buy_medic(int btn, bool gold) {
    const auto packs = medic_packs();
    const auto it = std::find_if(packs.begin(), packs.end(),
                                 [btn](const MedicPack& p) { return p.pack == btn; });
    if (it == packs.end())
        return;
    const std::string_view balance_key = gold ? keys::kTotalGold : keys::kTotalScore;
    const int price = gold ? it->gold_price : it->cash_price;
    // The kits and the debit reach the file together or not at all.
    engine::progress_store(engine()).transaction([&](engine::StoreTransaction& t) {
        const std::int64_t balance = t.get_int(balance_key);
        // The balance must exceed the price: with 800 cash pack 2 is refused, with 801 it adds 3
        // kits and leaves 1. A refusal shows no notice.
        if (balance <= price)
            return;
        t.set_int(keys::kMedic, t.get_int(keys::kMedic) + it->kits);
        t.set_int(balance_key, balance - price);
    });
}

// Sets one currency flag and clears the other before asking for the ad, so the two are never both
// set by this call. Any other argument returns with the flags untouched and no ad requested.
void UIManager::freecash(const std::string& btn) {
    if (btn == "cash") {
        flags.cash = true;
        flags.gold = false;
    } else if (btn == "gold") {
        flags.gold = true;
        flags.cash = false;
    } else {
        return;
    }
    if (services::AdsManager* ads = services::AdsManager::Instance(engine()))
        ads->Secondary_PrimaryRewardedVideoAd();
    else
        engine::log("freecash: no ad manager in the scene");
}

}  // namespace kw::menu

/*
 * Puts the state of the rewards package on screen and passes the player's claims back to it. The
 * daily view polls the calendar in every update for its button and status line, while its popup is
 * driven by the claim event it subscribes to while enabled. The timed view has no subscription: it
 * polls the seconds left and reports the outcome straight from Claim. Scene references are tested
 * before use, so a view works with some of its parts unbound.
 */
#include "menu/reward_views.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "menu/notice.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

// "M:SS", rounded up.
std::string countdown(double seconds) {
    // Rounding up keeps the clock from reading 0:00 while time remains: 0.3 seconds shows 0:01,
    // and 61.2 seconds becomes 62 and shows 1:02.
    const auto whole = static_cast<long>(std::ceil(seconds));
    char clock[32];
    // Minutes are not split into hours, so 3600 seconds reads 60:00.
    std::snprintf(clock, sizeof clock, "%ld:%02ld", whole / 60, whole % 60);
    return clock;
}

// Without a bound notice the message is dropped.
void tell(const engine::Ref<Notice>& notice, std::string text) {
    if (Notice* n = notice.get())
        n->show(std::move(text));
}

}  // namespace

// The callback captures this and is removed in on_disable. Refreshing here sets the button and
// status line without waiting for the first update.
void DailyRewardsView::on_enable() {
    token_ = sdk::rewards_package(engine()).daily().onClaimPrize().add(
        [this](int day) { OnClaimPrize(day); });
    refresh();
}

void DailyRewardsView::on_disable() {
    sdk::rewards_package(engine()).daily().onClaimPrize().remove(token_);
    token_ = 0;
}

void DailyRewardsView::update() {
    refresh();
}

void DailyRewardsView::refresh() {
    const sdk::DailyRewards& daily = sdk::rewards_package(engine()).daily();
    // Days count from 0 and a negative value means nothing can be claimed now, hence the + 1 in
    // the status text: day 0 reads "Day 1".
    const int day = daily.claimable_day();
    if (engine::Button* b = claimButton.get())
        b->interactable = day >= 0;
    // The button is already set by this point, so it follows the calendar even in a view without a
    // status line.
    engine::Text* t = status.get();
    if (t == nullptr)
        return;
    // The record decides the text: when the lookup gives none, the line asks the player to come
    // back.
    if (const sdk::RewardRecord* r = daily.reward(day)) {
        t->set_text("Day " + std::to_string(day + 1) + ": " + std::to_string(r->reward) + " " +
                    r->unit);
    } else {
        t->set_text("Come back tomorrow");
    }
}

void DailyRewardsView::Claim() {
    sdk::DailyRewards& daily = sdk::rewards_package(engine()).daily();
    if (daily.claimable_day() < 0) {
        daily.claim();  // refused, with the package's log line
        return;
    }
    const bool claimed =
        daily.claim([](engine::StoreTransaction& t, const sdk::RewardRecord& record) {
            // A record with no amount is still claimed but adds nothing to the balance;
            // OnClaimPrize then names only its unit.
            if (record.reward > 0)
                t.add_int(state::keys::kTotalScore, record.reward);
        });
    // The case of no claimable day has returned above, so this message can speak of today's
    // reward.
    if (!claimed)
        tell(notice, "Could not save today's reward: nothing was paid, try again later");
}

void DailyRewardsView::ClosePopup() {
    if (engine::GameObject* o = popup.get())
        o->set_active(false);
}

void DailyRewardsView::Close() {
    game_object().set_active(false);
}

void DailyRewardsView::OnClaimPrize(int day) {
    if (engine::GameObject* o = popup.get())
        o->set_active(true);
    const sdk::RewardRecord* record = sdk::rewards_package(engine()).daily().reward(day);
    if (record == nullptr)
        return;
    // Picture and text are filled independently, so a popup without a picture still gets its
    // words.
    if (engine::Image* p = picture.get())
        p->sprite = record->sprite;
    engine::Text* t = text.get();
    if (t == nullptr)
        return;
    // With an amount of 500 and the unit "cash" this reads "You got 500 cash!"; with an amount of
    // 0 it reads "You got cash!".
    t->set_text(record->reward > 0
                    ? "You got " + std::to_string(record->reward) + " " + record->unit + "!"
                    : "You got " + record->unit + "!");
}

// The same reading of the time left sets both button and label, so the button is pressable exactly
// when the label, if bound, offers the gift.
void TimedRewardsView::update() {
    const double left = sdk::rewards_package(engine()).timed().seconds_left();
    if (engine::Button* b = claimButton.get())
        b->interactable = left <= 0.0;
    engine::Text* t = label.get();
    if (t == nullptr)
        return;
    if (left <= 0.0) {
        t->set_text("Free gift");
        return;
    }
    t->set_text("Gift in " + countdown(left));
}

void TimedRewardsView::Claim() {
    sdk::TimedRewards& timed = sdk::rewards_package(engine()).timed();
    const bool claimed = timed.claim();
    // Read after the claim, so that a successful one reports the wait for the following gift. A
    // refused claim with 90 seconds left gives "Not yet: the next gift comes in 1:30".
    const std::string next = "the next gift comes in " + countdown(timed.seconds_left());
    tell(notice, claimed ? "Gift opened: " + next : "Not yet: " + next);
}

void DailyRewardsView::register_type(engine::TypeRegistry& types) {
    types.add<DailyRewardsView>("DailyRewardsView")
        .field("popup", &DailyRewardsView::popup)
        .field("picture", &DailyRewardsView::picture)
        .field("text", &DailyRewardsView::text)
        .field("status", &DailyRewardsView::status)
        .field("claimButton", &DailyRewardsView::claimButton)
        .field("notice", &DailyRewardsView::notice)
        .method("Claim", &DailyRewardsView::Claim)
        .method("ClosePopup", &DailyRewardsView::ClosePopup)
        .method("Close", &DailyRewardsView::Close)
        .method("OnClaimPrize", &DailyRewardsView::OnClaimPrize);
}

// These strings are what scene files refer to, so they must stay when a member is renamed.
void TimedRewardsView::register_type(engine::TypeRegistry& types) {
    types.add<TimedRewardsView>("TimedRewardsView")
        .field("label", &TimedRewardsView::label)
        .field("claimButton", &TimedRewardsView::claimButton)
        .field("notice", &TimedRewardsView::notice)
        .method("Claim", &TimedRewardsView::Claim);
}

}  // namespace kw::menu

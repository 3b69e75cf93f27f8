/*
 * Connects the reward package to the screen. Both views poll the package every frame to set their
 * buttons and labels, so they follow the passing of time without events. A daily claim takes two
 * steps: the button only asks the package to claim, and the package's event then opens the popup
 * and credits the cash. The timed view has no such second step.
 */
#include "menu/reward_views.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "state/keys.hpp"
#include "state/store_ops.hpp"

namespace kw::menu {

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
    // Days count from 0 and a negative value disables the claim button.
    const int day = daily.claimable_day();
    if (engine::Button* b = claimButton.get())
        b->interactable = day >= 0;
    engine::Text* t = status.get();
    if (t == nullptr)
        return;
    if (const sdk::RewardRecord* r = daily.reward(day)) {
        // The player sees days from 1, so day 0 reads "Day 1".
        t->set_text("Day " + std::to_string(day + 1) + ": " + std::to_string(r->reward) + " " +
                    r->unit);
    } else {
        t->set_text("Come back tomorrow");
    }
}

void DailyRewardsView::Claim() {
    sdk::rewards_package(engine()).daily().claim();
}

void DailyRewardsView::ClosePopup() {
    if (engine::GameObject* o = popup.get())
        o->set_active(false);
}

void DailyRewardsView::Close() {
    game_object().set_active(false);
}

// Paying here, and not in Claim(), ties the credit to a claim that the package has reported.
void DailyRewardsView::OnClaimPrize(int day) {
    if (engine::GameObject* o = popup.get())
        o->set_active(true);
    const sdk::RewardRecord* record = sdk::rewards_package(engine()).daily().reward(day);
    // The popup is already open at this point; without a record its picture and text stay as they
    // were and nothing is credited.
    if (record == nullptr)
        return;
    if (engine::Image* p = picture.get())
        p->sprite = record->sprite;
    engine::Text* t = text.get();
    // Only a positive amount is cash. Otherwise the unit text alone names the prize and the
    // balance stays untouched. The credit does not depend on the text label being set.
    if (record->reward > 0) {
        if (t != nullptr)
            t->set_text("You got " + std::to_string(record->reward) + " " + record->unit + "!");
        state::add_int(engine::progress_store(engine()), state::keys::kTotalScore, record->reward);
    } else if (t != nullptr) {
        t->set_text("You got " + record->unit + "!");
    }
}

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
    // Rounding up keeps the clock from showing 0:00 while the gift is still locked: 0.3 s gives
    // "0:01", 59.2 s gives "1:00" and 125 s gives "2:05".
    const auto seconds = static_cast<long>(std::ceil(left));
    char clock[32];
    std::snprintf(clock, sizeof clock, "Gift in %ld:%02ld", seconds / 60, seconds % 60);
    t->set_text(clock);
}

void TimedRewardsView::Claim() {
    sdk::rewards_package(engine()).timed().claim();
}

}  // namespace kw::menu

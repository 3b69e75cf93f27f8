/*
 * Logs claimed rewards by subscribing two components to the claim events of the rewards package,
 * one to the daily and one to the timed rewards. Each keeps the token of its subscription from
 * on_enable to on_disable, and the event passes only a number, with which the handler looks up the
 * record to log.
 */
#include "menu/reward_listeners.hpp"

#include <string>

#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/sdk/rewards_package.hpp"

namespace kw::menu {
namespace {

// Writes two log entries, the unit text and then the amount; a number without a record logs
// nothing.
void log_record(const sdk::RewardRecord* record) {
    if (record == nullptr)
        return;
    engine::log(record->unit);
    engine::log(std::to_string(record->reward));
}

}  // namespace

// The callback captures this, so the subscription must not outlive the component; on_disable
// removes it by the token kept here.
void IntegrationDailyRewards::on_enable() {
    token_ = sdk::rewards_package(engine()).daily().onClaimPrize().add(
        [this](int day) { OnClaimPrizeDailyRewards(day); });
}

void IntegrationDailyRewards::on_disable() {
    sdk::rewards_package(engine()).daily().onClaimPrize().remove(token_);
    token_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    log_record(sdk::rewards_package(engine()).daily().reward(day));
}

void IntegrationTimedRewards::on_enable() {
    token_ = sdk::rewards_package(engine()).timed().onClaimPrize().add(
        [this](int index) { OnClaimPrizeTimedRewards(index); });
}

void IntegrationTimedRewards::on_disable() {
    sdk::rewards_package(engine()).timed().onClaimPrize().remove(token_);
    token_ = 0;
}

// The index counts timed rewards, not calendar days, so it is looked up in timed().
void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    log_record(sdk::rewards_package(engine()).timed().reward(index));
}

void IntegrationDailyRewards::register_type(engine::TypeRegistry& types) {
    types.add<IntegrationDailyRewards>("IntegrationDailyRewards")
        .method("OnClaimPrizeDailyRewards", &IntegrationDailyRewards::OnClaimPrizeDailyRewards);
}

void IntegrationTimedRewards::register_type(engine::TypeRegistry& types) {
    types.add<IntegrationTimedRewards>("IntegrationTimedRewards")
        .method("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

}  // namespace kw::menu

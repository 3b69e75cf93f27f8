#pragma once

#include "platform/engine/core/component.hpp"
#include "platform/sdk/claim_event.hpp"

namespace kw::menu {

// Listens to the daily calendar's claims while enabled and logs each claimed reward's unit
// text and amount (scene type "IntegrationDailyRewards").
class IntegrationDailyRewards : public engine::Component {
public:
    void OnClaimPrizeDailyRewards(int day);

    // Registers the scene type "IntegrationDailyRewards": its methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    sdk::ClaimEvent::Token token_ = 0;
};

// The same for the timed rewards (scene type "IntegrationTimedRewards"); a timed reward credits
// nothing.
class IntegrationTimedRewards : public engine::Component {
public:
    void OnClaimPrizeTimedRewards(int index);

    // Registers the scene type "IntegrationTimedRewards": its methods by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void on_enable() override;
    void on_disable() override;

private:
    sdk::ClaimEvent::Token token_ = 0;
};

}  // namespace kw::menu

#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/system.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/sdk/claim_event.hpp"
#include "platform/sdk/rewards_state.hpp"

namespace kw::sdk {

// One reward of the calendar or of the timer: what it is called, how much, and its picture.
struct RewardRecord {
    std::string unit;
    int reward = 0;
    std::string sprite;
};

using RewardsClock = std::function<std::chrono::system_clock::time_point()>;
// Writes what a claimed reward pays into the claim's own store transaction.
using RewardCredit = std::function<void(engine::StoreTransaction&, const RewardRecord&)>;

class RewardsPackage;

// The daily calendar: one reward per local calendar day, claimable once a day, the next day of
// the calendar on each claim (after the last day it starts again; a missed day skips nothing).
class DailyRewards {
public:
    // Index of the reward a claim would give now, or -1 when today's is already claimed.
    int claimable_day() const;
    // Claims today's reward: the claim and what `credit` pays for it are one transaction of the
    // progress store, so a kill never pays a claim without recording it or the other way
    // round; the state file is written after. False (and a log line) when it was already
    // claimed today, or when the store refused the transaction: then nothing is claimed or
    // paid. The claim event follows at the end of the frame.
    bool claim(const RewardCredit& credit = {});
    // The record of calendar day `index`, or nullptr outside the calendar.
    const RewardRecord* reward(int index) const;
    const std::vector<RewardRecord>& calendar() const { return calendar_; }
    ClaimEvent& onClaimPrize() { return claimed_; }

private:
    friend class RewardsPackage;
    explicit DailyRewards(RewardsPackage& package) : package_(&package) {}

    RewardsPackage* package_;
    std::vector<RewardRecord> calendar_;
    ClaimEvent claimed_;
};

// A reward every `interval`, the rewards in turn. The first one is claimable at once.
class TimedRewards {
public:
    // Seconds until the next reward can be claimed; 0 when it can be now.
    double seconds_left() const;
    // Claims the waiting reward. False (and a log line) while the timer runs.
    bool claim();
    const RewardRecord* reward(int index) const;
    const std::vector<RewardRecord>& rewards() const { return rewards_; }
    std::chrono::seconds interval() const { return interval_; }
    ClaimEvent& onClaimPrize() { return claimed_; }

private:
    friend class RewardsPackage;
    explicit TimedRewards(RewardsPackage& package) : package_(&package) {}

    RewardsPackage* package_;
    std::vector<RewardRecord> rewards_;
    std::chrono::seconds interval_{0};
    ClaimEvent claimed_;
};

// Local stand-in for the daily and timed rewards package, an engine system. Its record lives in
// its own JSON file, rewritten at each claim through a temporary file and a rename; a bad file
// is set aside and the package starts afresh. Daily claims are recorded in the progress store
// first, and a start that finds the store's record ahead of the file takes it. Claim events are
// queued and raised on the game thread at the end of the frame of the claim.
class RewardsPackage : public engine::System {
public:
    struct Config {
        std::vector<RewardRecord> daily;  // the calendar, at least one day
        std::vector<RewardRecord> timed;  // at least one
        std::chrono::seconds timed_interval{0};
    };
    // Seven calendar days of cash and a gift of cash every 30 minutes.
    static Config default_config();

    // Throws std::invalid_argument for an empty calendar or timer list, std::runtime_error when
    // a bad state file cannot be set aside. `clock` defaults to the system clock. `store` must
    // outlive the package.
    RewardsPackage(engine::ProgressStore& store, std::filesystem::path state_file, Config config,
                   RewardsClock clock = {});
    RewardsPackage(const RewardsPackage&) = delete;
    RewardsPackage& operator=(const RewardsPackage&) = delete;

    // Replaces the calendar and the timed rewards; throws std::invalid_argument like the
    // constructor. Stored positions beyond the new lists start them again.
    void configure(Config config);

    DailyRewards& daily() { return daily_; }
    TimedRewards& timed() { return timed_; }
    const RewardsState& state() const { return state_; }
    std::chrono::system_clock::time_point now() const { return clock_(); }
    // Replaces the clock (tests and scripted runs); an empty one is the system clock again.
    void set_clock(RewardsClock clock);
    // Days since 1970-01-01 of the local calendar date of `t`.
    static std::int64_t local_day(std::chrono::system_clock::time_point t);

    void end_of_frame() override;

private:
    friend class DailyRewards;
    friend class TimedRewards;
    void save();

    engine::ProgressStore* store_;
    std::filesystem::path state_file_;
    RewardsClock clock_;
    RewardsState state_;
    DailyRewards daily_{*this};
    TimedRewards timed_{*this};
    std::vector<std::function<void()>> pending_;
};

// The rewards package of the engine. Throws std::logic_error when the program set up none.
RewardsPackage& rewards_package(engine::Engine& engine);

}  // namespace kw::sdk

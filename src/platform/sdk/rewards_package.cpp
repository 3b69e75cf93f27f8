/*
 * Decides when the daily and the timed reward may be claimed and moves each along its list. Both
 * halves work on the package's one state, clock and event queue. A claim changes the state, saves
 * it to the file and queues an event, which end_of_frame raises; a daily claim must first get
 * through a transaction of the progress store.
 */
#include "platform/sdk/rewards_package.hpp"

#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/engine/core/log.hpp"

namespace kw::sdk {
namespace {

using std::chrono::system_clock;

std::int64_t unix_seconds(system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// The pointer goes into the list itself, so it holds only until configure replaces that list.
const RewardRecord* at(const std::vector<RewardRecord>& records, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= records.size())
        return nullptr;
    return &records[static_cast<std::size_t>(index)];
}

// A stored index beyond a calendar that has since shrunk starts it again.
int wrap(int index, std::size_t size) {
    // The cast makes a negative index huge, so it starts again as well. With seven days, 6 stays 6
    // and 7 becomes 0.
    return static_cast<std::size_t>(index) < size ? index : 0;
}

}  // namespace

RewardsPackage::Config RewardsPackage::default_config() {
    Config c;
    for (const int amount : {100, 200, 300, 500, 750, 1000, 2000})
        c.daily.push_back({"Cash", amount, "reward_cash"});
    c.timed = {{"Cash", 50, "reward_cash"}, {"Cash", 100, "reward_cash"}};
    c.timed_interval = std::chrono::minutes(30);
    return c;
}

RewardsPackage::RewardsPackage(engine::ProgressStore& store, std::filesystem::path state_file,
                               Config config, RewardsClock clock)
    : store_(&store), state_file_(std::move(state_file)) {
    set_clock(std::move(clock));
    state_ = load_rewards_state(state_file_);
    // Written back at once, so the file no longer lags behind the store.
    if (catch_up_with_store(state_, *store_))
        save();
    // Comes last because it fits the positions just loaded, from the file or the store, to the
    // lists.
    configure(std::move(config));
}

void RewardsPackage::configure(Config config) {
    // Checked before anything is moved, so a throw leaves the old lists in place. The claims take
    // a remainder by the list size, which must not be zero.
    if (config.daily.empty() || config.timed.empty())
        throw std::invalid_argument("rewards: the calendar and the timed rewards need a reward");
    daily_.calendar_ = std::move(config.daily);
    timed_.rewards_ = std::move(config.timed);
    timed_.interval_ = config.timed_interval;
    state_.next_daily = wrap(state_.next_daily, daily_.calendar_.size());
    state_.next_timed = wrap(state_.next_timed, timed_.rewards_.size());
}

void RewardsPackage::set_clock(RewardsClock clock) {
    clock_ = clock ? std::move(clock) : RewardsClock([] { return system_clock::now(); });
}

std::int64_t RewardsPackage::local_day(system_clock::time_point t) {
    const std::time_t seconds = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Counting calendar dates instead of dividing seconds keeps days of 23 or 25 hours at one day
    // each. tm_year counts from 1900 and tm_mon from 0.
    const std::chrono::year_month_day date{
        std::chrono::year(local.tm_year + 1900),
        std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
        std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::sys_days(date).time_since_epoch().count();
}

void RewardsPackage::end_of_frame() {
    // The queue is emptied before the events run, since a listener may claim again and append to
    // it; that event waits for the next call.
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& deliver : due)
        deliver();
}

void RewardsPackage::save() {
    try {
        save_rewards_state(state_file_, state_);
    } catch (const std::runtime_error& e) {
        // A failed write does not undo the claim: the state in memory stands, and the next save
        // writes all of it.
        engine::log(std::string("rewards: ") + e.what());
    }
}

int DailyRewards::claimable_day() const {
    const RewardsState& s = package_->state_;
    // Not a test for equality, so a clock set back opens nothing: after a claim on day 20000, days
    // 19999 and 20000 give -1 and 20001 gives the next reward.
    if (s.last_daily_day && *s.last_daily_day >= RewardsPackage::local_day(package_->now()))
        return -1;
    return s.next_daily;
}

bool DailyRewards::claim(const RewardCredit& credit) {
    const int day = claimable_day();
    if (day < 0) {
        engine::log("rewards: today's daily reward is already claimed");
        return false;
    }
    // Changes go into a copy, so a refused transaction leaves the package's state as it was.
    RewardsState claimed = package_->state_;
    claimed.last_daily_day = RewardsPackage::local_day(package_->now());
    // After the last of seven days, (6 + 1) % 7 is 0.
    claimed.next_daily = (day + 1) % static_cast<int>(calendar_.size());
    std::string reason;
    const bool recorded = package_->store_->transaction_or_nothing(
        [&](engine::StoreTransaction& t) {
            record_daily_claim(t, claimed);
            if (credit)
                credit(t, calendar_[static_cast<std::size_t>(day)]);
        },
        reason);
    if (!recorded) {
        engine::log("rewards: cannot record the claim of day " + std::to_string(day + 1) + " (" +
                    reason + "); nothing is claimed or paid");
        return false;
    }
    package_->state_ = claimed;
    package_->save();
    // The event carries the index claimed, as next_daily has already moved on.
    package_->pending_.push_back([this, day] { claimed_.raise(day); });
    return true;
}

const RewardRecord* DailyRewards::reward(int index) const {
    return at(calendar_, index);
}

double TimedRewards::seconds_left() const {
    const RewardsState& s = package_->state_;
    if (!s.last_timed_claim)
        return 0.0;
    // Claimed at second 1000 with an interval of 1800, the next is due at 2800: at 2500 this gives
    // 300, from 2800 on 0.
    const auto due = *s.last_timed_claim + interval_.count();
    const auto left = due - unix_seconds(package_->now());
    return left > 0 ? static_cast<double>(left) : 0.0;
}

bool TimedRewards::claim() {
    if (seconds_left() > 0.0) {
        engine::log("rewards: the timed reward is not ready yet");
        return false;
    }
    RewardsState& s = package_->state_;
    const int index = s.next_timed;
    // The wait runs from the claim and not from the moment the reward was due, so rewards do not
    // pile up while nobody claims.
    s.last_timed_claim = unix_seconds(package_->now());
    s.next_timed = (index + 1) % static_cast<int>(rewards_.size());
    package_->save();
    package_->pending_.push_back([this, index] { claimed_.raise(index); });
    return true;
}

const RewardRecord* TimedRewards::reward(int index) const {
    return at(rewards_, index);
}

RewardsPackage& rewards_package(engine::Engine& engine) {
    RewardsPackage* package = engine.system<RewardsPackage>();
    if (package == nullptr)
        throw std::logic_error("no rewards package: the program must add a RewardsPackage system");
    return *package;
}

}  // namespace kw::sdk

#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace kw::engine {
class ProgressStore;
class StoreTransaction;
}  // namespace kw::engine

namespace kw::sdk {

// What the rewards package remembers between runs.
struct RewardsState {
    // Calendar day (days since 1970-01-01 in local time) of the last daily claim.
    std::optional<std::int64_t> last_daily_day;
    // Index of the calendar day claimed next.
    int next_daily = 0;
    // Seconds since 1970-01-01 UTC of the last timed claim.
    std::optional<std::int64_t> last_timed_claim;
    // Index of the timed reward claimed next.
    int next_timed = 0;

    bool operator==(const RewardsState&) const = default;
};

// {"daily": {"last_day": d, "next": i}, "timed": {"last_claim": s, "next": j}}; absent members
// are absent values.
nlohmann::json rewards_state_to_json(const RewardsState& state);
// Throws std::invalid_argument naming what does not fit.
RewardsState rewards_state_from_json(const nlohmann::json& doc);

// A missing file gives a fresh state; a bad one is set aside (see load_state_json).
RewardsState load_rewards_state(const std::filesystem::path& file);
// Temporary file and rename; throws std::runtime_error naming the file.
void save_rewards_state(const std::filesystem::path& file, const RewardsState& state);

// The progress store's record of the daily claims, written in the transaction that pays the
// claim, so a claim and its credit are on the file together or not at all.
inline constexpr std::string_view kStoreDailyDay = "RewardsDailyDay";
inline constexpr std::string_view kStoreDailyNext = "RewardsDailyNext";
void record_daily_claim(engine::StoreTransaction& t, const RewardsState& state);
// True when the store holds a later daily claim than `state` (the state file is written after
// the store, so a kill in between leaves it behind); `state` then takes the store's.
bool catch_up_with_store(RewardsState& state, const engine::ProgressStore& store);

}  // namespace kw::sdk

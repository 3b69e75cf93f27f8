#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>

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

}  // namespace kw::sdk

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kw::sdk {

// What the games service remembers of one achievement.
struct AchievementRecord {
    // Highest progress reported, per cent 0..100; 100 is unlocked.
    double progress = 0.0;
    // Steps added by increments.
    std::int64_t steps = 0;

    bool unlocked() const { return progress >= 100.0; }
    bool operator==(const AchievementRecord&) const = default;
};

// The service's side of the player's record: achievements and best leaderboard scores, by
// identifier.
struct GamesServiceState {
    std::map<std::string, AchievementRecord, std::less<>> achievements;
    std::map<std::string, std::int64_t, std::less<>> best_scores;

    bool operator==(const GamesServiceState&) const = default;
};

// {"achievements": {id: {"progress": p, "steps": n}}, "leaderboards": {id: score}}.
nlohmann::json state_to_json(const GamesServiceState& state);
// Throws std::invalid_argument naming what does not fit.
GamesServiceState state_from_json(const nlohmann::json& doc);

// Reads the state file. A missing file gives an empty state; a file that is not a valid state
// is renamed to "<file>.corrupt-YYYYmmddTHHMMSSZ" (UTC, "-2", "-3", ... while taken), logged,
// and an empty state returned. Throws std::runtime_error when it cannot be set aside.
GamesServiceState load_state_file(const std::filesystem::path& file);

// Writes the whole state to a temporary file beside `file`, flushes it to disk and renames it
// over `file`, so a crash leaves the old or the new file, never a torn one. Creates missing
// parent folders. Throws std::runtime_error naming the file when any step fails.
void save_state_file(const std::filesystem::path& file, const GamesServiceState& state);

}  // namespace kw::sdk

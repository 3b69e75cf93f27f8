/*
 * Turns the games service state into JSON and back, and keeps it on disk. Saving runs
 * state_to_json and replaces the file with the indented text; loading runs state_from_json, which
 * takes absent fields as defaults but throws on a wrong type or range. A rule tightened in the
 * reader must still accept what the writer puts out, or saved files stop loading.
 */
#include "platform/sdk/games_service_state.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/sdk/state_file.hpp"

namespace kw::sdk {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

[[noreturn]] void bad(const std::string& what) {
    throw std::invalid_argument(what);
}

// An absent member counts as an empty object, so a document of {} reads as an empty state. The
// static object lets the result be a reference; otherwise it points into doc, which must outlive
// its use.
const json& member_object(const json& doc, const char* key) {
    static const json empty = json::object();
    const auto it = doc.find(key);
    if (it == doc.end())
        return empty;
    if (!it->is_object())
        bad(std::string("\"") + key + "\" is not an object");
    return *it;
}

}  // namespace

json state_to_json(const GamesServiceState& state) {
    json achievements = json::object();
    for (const auto& [id, record] : state.achievements)
        achievements[id] = {{"progress", record.progress}, {"steps", record.steps}};
    json boards = json::object();
    for (const auto& [id, score] : state.best_scores)
        boards[id] = score;
    return {{"achievements", achievements}, {"leaderboards", boards}};
}

GamesServiceState state_from_json(const json& doc) {
    if (!doc.is_object())
        bad("the state is not a JSON object");
    GamesServiceState state;
    for (const auto& [id, entry] : member_object(doc, "achievements").items()) {
        if (!entry.is_object())
            bad("achievement \"" + id + "\" is not an object");
        AchievementRecord record;
        const auto progress = entry.find("progress");
        if (progress != entry.end()) {
            // The finite test is needed because NaN compares false with both bounds and would pass
            // the range check alone.
            if (!progress->is_number() || !std::isfinite(progress->get<double>()) ||
                progress->get<double>() < 0.0 || progress->get<double>() > 100.0)
                bad("achievement \"" + id + "\" has no progress in 0..100");
            record.progress = progress->get<double>();
        }
        const auto steps = entry.find("steps");
        if (steps != entry.end()) {
            if (!steps->is_number_integer() || steps->get<std::int64_t>() < 0)
                bad("achievement \"" + id + "\" has no step count >= 0");
            record.steps = steps->get<std::int64_t>();
        }
        state.achievements.emplace(id, record);
    }
    for (const auto& [id, score] : member_object(doc, "leaderboards").items()) {
        if (!score.is_number_integer())
            bad("leaderboard \"" + id + "\" has no integer score");
        state.best_scores.emplace(id, score.get<std::int64_t>());
    }
    return state;
}

GamesServiceState load_state_file(const fs::path& file) {
    // The lambda runs the full conversion only for its exceptions, which tell the loader that the
    // document does not fit; an accepted document is then converted again for its value.
    const auto doc = load_state_json(file, "games service",
                                     [](const json& d) { static_cast<void>(state_from_json(d)); });
    return doc ? state_from_json(*doc) : GamesServiceState{};
}

void save_state_file(const fs::path& file, const GamesServiceState& state) {
    write_file_atomically(file, state_to_json(state).dump(2) + "\n");
}

}  // namespace kw::sdk

/*
 * Converts the rewards state to and from JSON, loads and saves it, and keeps the second record of
 * daily claims in the progress store. Reading is strict: a member of the wrong type or range
 * throws, while an absent one keeps its default. The timed rewards are in the file only.
 */
#include "platform/sdk/rewards_state.hpp"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/engine/store/progress_store.hpp"
#include "platform/sdk/state_file.hpp"

namespace kw::sdk {
using nlohmann::json;

namespace {

// Null means absent, which is allowed; the pointer is into `doc` and lives no longer than it.
const json* member(const json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end())
        return nullptr;
    if (!it->is_object())
        throw std::invalid_argument(std::string("\"") + key + "\" is not an object");
    return &*it;
}

std::optional<std::int64_t> integer(const json& block, const char* key, const char* where) {
    const auto it = block.find(key);
    if (it == block.end())
        return std::nullopt;
    // A number written with a fraction, even 3.0, is refused.
    if (!it->is_number_integer()) {
        throw std::invalid_argument(std::string(where) + ": \"" + key + "\" is not an integer");
    }
    return it->get<std::int64_t>();
}

// Only a bound that keeps the narrowing to int and a later + 1 from overflowing. The real list
// lengths are not known here; RewardsPackage::configure fits the index to them.
constexpr std::int64_t kMaxIndex = 1000;

int index(const json& block, const char* where) {
    const auto value = integer(block, "next", where).value_or(0);
    if (value < 0 || value > kMaxIndex)
        throw std::invalid_argument(std::string(where) + ": \"next\" is out of range");
    return static_cast<int>(value);
}

}  // namespace

json rewards_state_to_json(const RewardsState& state) {
    json daily = {{"next", state.next_daily}};
    if (state.last_daily_day)
        daily["last_day"] = *state.last_daily_day;
    json timed = {{"next", state.next_timed}};
    if (state.last_timed_claim)
        timed["last_claim"] = *state.last_timed_claim;
    return {{"daily", daily}, {"timed", timed}};
}

RewardsState rewards_state_from_json(const json& doc) {
    if (!doc.is_object())
        throw std::invalid_argument("the state is not a JSON object");
    RewardsState state;
    if (const json* daily = member(doc, "daily")) {
        state.last_daily_day = integer(*daily, "last_day", "daily");
        state.next_daily = index(*daily, "daily");
    }
    if (const json* timed = member(doc, "timed")) {
        state.last_timed_claim = integer(*timed, "last_claim", "timed");
        state.next_timed = index(*timed, "timed");
    }
    return state;
}

RewardsState load_rewards_state(const std::filesystem::path& file) {
    // The callback only checks: its exception tells the loader that the document does not fit, and
    // its result is dropped. A document that passes is read again below for its value.
    const auto doc = load_state_json(
        file, "rewards", [](const json& d) { static_cast<void>(rewards_state_from_json(d)); });
    return doc ? rewards_state_from_json(*doc) : RewardsState{};
}

void save_rewards_state(const std::filesystem::path& file, const RewardsState& state) {
    write_file_atomically(file, rewards_state_to_json(state).dump(2) + "\n");
}

void record_daily_claim(engine::StoreTransaction& t, const RewardsState& state) {
    if (state.last_daily_day)
        t.set_int(kStoreDailyDay, *state.last_daily_day);
    t.set_int(kStoreDailyNext, state.next_daily);
}

bool catch_up_with_store(RewardsState& state, const engine::ProgressStore& store) {
    if (!store.has(kStoreDailyDay))
        return false;
    const std::int64_t day = store.get_int(kStoreDailyDay);
    // On the same day the file's record stands. With the file at day 20000 and the store at 20001,
    // the store's day and position are taken together.
    if (state.last_daily_day && *state.last_daily_day >= day)
        return false;
    const std::int64_t next = store.get_int(kStoreDailyNext);
    state.last_daily_day = day;
    // Unlike in the file, a position out of range does not throw here but starts the calendar
    // again. The test is on 64 bits, before the cast.
    state.next_daily = next >= 0 && next <= kMaxIndex ? static_cast<int>(next) : 0;
    return true;
}

}  // namespace kw::sdk

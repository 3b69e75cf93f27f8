/*
 * Keeps the running mission's tally in step with the mission's life. begin_tally() empties it and
 * stamps the start, end_run() stamps the end once and settles the best wave, and log_tally()
 * prints one line per tally. All three share the single object behind mission_tally().
 */
#include <algorithm>

#include "mission/game_manager.hpp"
#include "mission/mission_tally.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/store/store_system.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/levels.hpp"

namespace kw::mission {

using state::flags;

void GameManager::begin_tally() {
    mission_tally() = MissionTally{};
    mission_tally().start = engine().time().time;
    tally_logged_ = false;
}

void GameManager::end_run() {
    MissionTally& tally = mission_tally();
    // Only the first call after begin_tally() counts; a later one must not move the end time or
    // compare the wave again.
    if (tally.end)
        return;
    tally.end = engine().time().time;
    const auto* waves = flags.levelnum >= state::levels::kWaveLevel
                            ? dynamic_cast<const mission::WaveSystem*>(flags.instance.get())
                            : nullptr;
    if (waves == nullptr)
        return;
    const int reached = waves->wave_Number;
    tally.wave = reached;
    std::int64_t before = 0;
    // Read from the file in the transaction: another copy of the game may have set a best since.
    engine::progress_store(engine()).transaction([&](engine::StoreTransaction& t) {
        // With 6 stored and wave 8 reached, 8 is written and new_best is true; reaching 6 again
        // writes nothing and is no new best.
        before = t.get_int(state::keys::kBestWave, 0);
        if (reached > before)
            t.set_int(state::keys::kBestWave, reached);
    });
    tally.best_wave = static_cast<int>(std::max<std::int64_t>(before, reached));
    tally.new_best = reached > before;
}

void GameManager::log_tally() {
    if (tally_logged_)
        return;
    tally_logged_ = true;
    engine::log(tally_line(mission_tally(), engine().time().time));
}

}  // namespace kw::mission

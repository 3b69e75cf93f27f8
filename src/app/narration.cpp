/*
 * Prints a headless run's story by comparing the game's state after each frame with what the last
 * frame left. A new load time resets the mission's counts through start_mission; from then on
 * after_frame reads the shared flags, writes a line for what has changed and stores the new
 * values. Waves, kills and the fall are told before the outcome, so the summary includes the final
 * frame's kills.
 */
#include "app/narration.hpp"

#include <algorithm>
#include <cstdio>

#include "mission/game_manager.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/framework/fps_player.hpp"
#include "state/flags.hpp"
#include "state/levels.hpp"

namespace kw::app {
namespace {

using state::flags;

// Game seconds, as "12.34"; `width` pads them on the left for a column.
std::string seconds_text(double seconds, int width = 0) {
    // A width of 7 turns 12.34 into two spaces and "12.34"; a width of 0 adds no padding.
    char text[32];
    std::snprintf(text, sizeof text, "%*.2f", width, seconds);
    return text;
}

}  // namespace

// Completion is tested first, so it wins if both panels are up.
const char* panel_outcome(const engine::Engine& e) {
    const engine::GameObject* complete = e.find_path("Canvas/CompletePanel");
    if (complete != nullptr && complete->active_in_hierarchy())
        return "completed";
    const engine::GameObject* fail = e.find_path("Canvas/FailPanel");
    if (fail != nullptr && fail->active_in_hierarchy())
        return "failed";
    return nullptr;
}

void Narration::start_mission(bool restart) {
    level_ = flags.levelnum;
    target_ = flags.deathcount;
    kills_ = 0;
    // This baseline keeps head shots counted before the mission out of its total.
    head_shots_seen_ = flags.NumberOFHeadShot;
    head_shots_ = 0;
    wave_ = 0;
    fallen_ = false;
    over_ = false;
    if (level_ == state::levels::kWaveLevel)
        out_ << (restart ? "Wave mode restarted" : "Wave mode")
             << ": the hunters come in waves until the player falls\n";
    else
        out_ << "Mission " << level_ << (restart ? " restarted: " : ": ") << target_
             << " soldiers to take down\n";
}

void Narration::after_frame(engine::Engine& e) {
    // Every load, a restart's too, starts the scene's clock afresh.
    const bool fresh = !loaded_ || *loaded_ != e.time().level_load_time;
    // Stored outside missions too, so that a later frame of the same load isn't taken for a fresh
    // one.
    loaded_ = e.time().level_load_time;
    if (e.find_object_of_type<mission::GameManager>() == nullptr) {
        in_mission_ = false;
        return;
    }
    // The mission's set-up leaves its kill target after its first frame. A mission loaded
    // straight after one is a restart.
    if (fresh)
        start_mission(in_mission_);
    in_mission_ = true;
    const double now = e.time().time_since_level_load();
    const std::string at = seconds_text(now, 7) + " s";
    const bool wave_mode = level_ == state::levels::kWaveLevel;
    if (const auto* waves = dynamic_cast<const mission::WaveSystem*>(flags.instance.get());
        waves != nullptr && waves->wave_Number > wave_) {
        wave_ = waves->wave_Number;
        out_ << at << "  wave " << wave_ << '\n';
    }
    const int head_shots = flags.NumberOFHeadShot - head_shots_seen_;
    head_shots_seen_ = flags.NumberOFHeadShot;
    head_shots_ += head_shots;
    const int kills = target_ - flags.deathcount;
    // Several kills can fall in one frame: with target_ 10, kills_ 3 and deathcount now 5, this
    // prints kills 4 and 5. One new head shot is credited to kill 4, since the counters don't say
    // which soldier it hit.
    for (int k = kills_ + 1; k <= kills; ++k) {
        out_ << at << "  kill " << k;
        // Past the target (a soldier who falls while the completion panel comes up) there is
        // no "of".
        if (!wave_mode && k <= target_)
            out_ << " of " << target_;
        out_ << (k - kills_ <= head_shots ? ", head shot\n" : "\n");
    }
    if (kills == kills_ && head_shots > 0)
        out_ << at << "  head shot\n";
    // Not lowered within a mission, so a deathcount that rises again can't make a kill be told
    // twice.
    kills_ = std::max(kills_, kills);
    const auto* player = e.find_object_of_type<framework::FPSPlayer>();
    if (!fallen_ && player != nullptr && player->dead) {
        fallen_ = true;
        out_ << at << "  the player falls\n";
    }
    if (const char* outcome = panel_outcome(e); !over_ && outcome != nullptr) {
        over_ = true;
        out_ << (wave_mode ? std::string("Wave mode") : "Mission " + std::to_string(level_)) << ' '
             << outcome << " after " << seconds_text(now) << " game seconds: " << kills_
             << (kills_ == 1 ? " kill, " : " kills, ") << head_shots_
             << (head_shots_ == 1 ? " head shot" : " head shots");
        if (wave_mode)
            out_ << ", wave " << wave_;
        out_ << '\n';
    }
}

}  // namespace kw::app

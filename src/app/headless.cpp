#include "app/headless.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/game_setup.hpp"
#include "app/log_to.hpp"
#include "app/narration.hpp"
#include "app/run_report.hpp"
#include "app/run_start.hpp"
#include "autopilot/autopilot.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/player_rig.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "state/levels.hpp"

namespace kw::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kDefaultFrames = 300;
// A campaign runs until it ends, but never longer than this many frames (six hours).
constexpr long kCampaignFrames = 6L * 3600L * 60L;
constexpr const char* kMissionScene = "Mission1";

// Outcome, kills, cash and gold of a mission run; `kill_target` is the count the mission's
// set-up started from.
std::string mission_summary(engine::Engine& e, int kill_target) {
    const auto* player = e.find_object_of_type<framework::FPSPlayer>();
    const char* outcome = state::flags.lvlcom                   ? "completed"
                          : (player != nullptr && player->dead) ? "failed"
                                                                : "playing";
    const engine::ProgressStore& store = engine::progress_store(e);
    std::string summary = std::string(", outcome ") + outcome + ", kills " +
                          std::to_string(kill_target - state::flags.deathcount) + ", cash " +
                          std::to_string(store.get_int(state::keys::kTotalScore)) + ", gold " +
                          std::to_string(store.get_int(state::keys::kTotalGold));
    // The wave mode runs until the player dies: how far he came is its score.
    if (const auto* waves = dynamic_cast<const mission::WaveSystem*>(state::flags.instance.get()))
        summary += ", wave " + std::to_string(waves->wave_Number);
    // What a fight cost: the health bar's whole points left, 0 once fallen.
    if (player != nullptr)
        summary +=
            ", health " +
            std::to_string(player->dead ? 0 : static_cast<int>(std::max(0.0f, player->hit_points)));
    return summary;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// One line per level the campaign played, then why it stopped, if it stopped early.
void print_campaign(const autopilot::Campaign& campaign, std::ostream& out) {
    int completed = 0;
    int missions = 0;
    for (const autopilot::LevelRecord& r : campaign.records()) {
        out << "Campaign: ";
        if (r.level == state::levels::kWaveLevel)
            out << "wave mode " << r.outcome << ", wave " << r.wave.value_or(0);
        else
            out << "level " << r.level << ' ' << r.outcome;
        out << ", " << seconds_text(r.game_seconds) << " game seconds, " << r.attempts
            << (r.attempts == 1 ? " attempt\n" : " attempts\n");
        if (r.level != state::levels::kWaveLevel) {
            ++missions;
            completed += r.outcome == "completed" ? 1 : 0;
        }
    }
    if (!campaign.stopped().empty())
        out << "Campaign stopped: " << campaign.stopped() << '\n';
    out << "Campaign: " << completed << " of " << missions << " missions completed\n";
}

}  // namespace

int run_headless(const Options& options, std::ostream& out, std::ostream& err) {
    // A narrated run tells what happens in its own words; the log would drown them.
    std::ostream quiet(nullptr);
    LogTo log_to(options.narrate ? quiet : out);
    std::optional<Narration> narration;
    if (options.narrate)
        narration.emplace(out);
    const long frames = options.frames ? *options.frames
                        : options.seconds
                            ? static_cast<long>(std::lround(*options.seconds / kFrame))
                        : options.campaign ? kCampaignFrames
                                           : kDefaultFrames;
    std::optional<autopilot::Autopilot> bot;
    if (options.autoplay)
        bot.emplace(options.seed, options.campaign,
                    options.level.value_or(state::levels::kFirstMission), options.skill);
    // A campaign starts on the menu, whatever level it starts from.
    Options start = options;
    if (options.campaign)
        start.level.reset();
    std::unique_ptr<engine::Engine> engine;
    return run_and_report(err, engine, [&] {
        engine = make_engine(options.seed, save_file(options), options.games_service, options.ads,
                             options.rewards_date, options.threads);
        auto* render = engine->system<engine::RenderSystem>();
        if (options.debug_draw && render != nullptr)
            render->set_debug_draw(true);
        engine->load_scene_now(prepare_start(start, engine->build_list().name_at(0)));
        auto presses = options.presses;
        // When the player's body died, for the summary of a scene that is not a mission.
        std::optional<double> player_died;
        int kill_target = state::flags.deathcount;
        // As the mission's set-up leaves it: after the first frame of each scene.
        bool first_frame_of_scene = true;
        long ran = 0;
        for (; ran < frames && !engine->quit_requested() && !(bot && bot->finished()) &&
               // With the bot at the controls and no campaign to go on with, a mission's
               // completion or failure panel leaves nothing more to play.
               !(bot && !options.campaign && panel_outcome(*engine) != nullptr);
             ++ran) {
            // A press is a click of this frame, handled where the window's clicks are. One per
            // frame, in the order given: game time stands still while paused, so "pause, then
            // resume" at one time must still come in two frames.
            for (auto& [path, when] : presses) {
                if (!path.empty() && engine->time().time + 1e-9 >= when) {
                    engine->input().click_ui(path);
                    path.clear();
                    break;
                }
            }
            const std::string before = engine->scene_name();
            if (bot)
                bot->before_frame(*engine);
            engine->frame(kFrame);
            if (bot)
                bot->after_frame(*engine);
            if (narration)
                narration->after_frame(*engine);
            if (render != nullptr && render->debug_draw())
                engine->draw_gizmos();
            if (first_frame_of_scene)
                kill_target = state::flags.deathcount;
            first_frame_of_scene = engine->scene_name() != before;
            if (!player_died) {
                engine::GameObject* body = framework::player_rig(*engine).body();
                const auto* player =
                    body != nullptr ? body->get_component<framework::FPSPlayer>() : nullptr;
                if (player != nullptr && player->dead)
                    player_died = engine->time().time;
            }
        }
        if (engine->quit_requested())
            out << "The game quit.\n";
        if (bot && bot->campaign() != nullptr)
            print_campaign(*bot->campaign(), out);
        out << "Summary: scene " << engine->scene_name();
        const bool in_mission = options.level || engine->scene_name() == kMissionScene;
        if (in_mission) {
            out << ", level " << state::flags.levelnum << mission_summary(*engine, kill_target);
        } else if (player_died) {
            out << ", player dead at " << seconds_text(*player_died);
        } else if (engine->find_object_of_type<framework::FPSPlayer>() != nullptr) {
            out << ", player alive";
        }
        out << ", frames " << ran << ", game seconds " << seconds_text(engine->time().time)
            << ", seed " << options.seed << '\n';
        return 0;
    });
}

}  // namespace kw::app

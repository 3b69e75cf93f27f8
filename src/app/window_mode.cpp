#include "app/window_mode.hpp"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/ad_overlay.hpp"
#include "app/control_hints.hpp"
#include "app/field_of_view.hpp"
#include "app/frame_view_source.hpp"
#include "app/game_setup.hpp"
#include "app/log_to.hpp"
#include "app/menu_keys.hpp"
#include "app/run_report.hpp"
#include "app/run_start.hpp"
#include "autopilot/autopilot.hpp"
#include "mission/game_manager.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/ui_layout.hpp"
#include "platform/window/audio_output.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/synthetic_input.hpp"
#include "state/flags.hpp"
#include "state/levels.hpp"

namespace kw::app {
namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;

// The menu, the first scene of the build list, unless the command line names a scene or a
// level. A build without the menu's file starts the first mission and says so.
std::string start_scene(engine::Engine& engine, const Options& options) {
    const auto& names = engine.build_list().names();
    if (!options.scene.empty() || options.level || names.empty())
        return prepare_start(options, "Demo");
    if (std::filesystem::exists(engine.build_list().file_for(names.front())))
        return prepare_start(options, names.front());
    engine::log("Window: the scene " + names.front() + " is not in this build; starting mission " +
                std::to_string(state::levels::kFirstMission));
    Options mission = options;
    mission.level = state::levels::kFirstMission;
    return prepare_start(mission, "Mission1");
}

}  // namespace

int run_window(const Options& options, std::ostream&, std::ostream& err) {
    LogTo log_to(err);
    std::unique_ptr<engine::Engine> engine;
    return run_and_report(err, engine, [&] {
        try {
            window::FrontEndConfig config;
            if (options.size)
                config.size = glm::ivec2(options.size->first, options.size->second);
            config.icon = asset_dir() / "icons" / "kestrelwatch.png";
            config.interface_icons = asset_dir() / "icons" / "interface.png";
            // Scripted runs step 1/60 s a frame whatever the clock says: they run uncapped.
            config.paced = !options.frames && !options.seconds;
            config.player_bindings = !options.autoplay;
            window::FrontEnd front(config);
            // Opened once the log goes to `err`: a machine with no sound device is told there.
            window::AudioOutput audio;
            engine = make_engine(options.seed, save_file(options), options.games_service,
                                 options.ads, options.rewards_date, options.threads);
            engine->system<engine::RenderSystem>()->set_renderer_attached(true);
            if (options.debug_draw) {
                engine->system<engine::RenderSystem>()->set_debug_draw(true);
                front.toggle_debug_drawing();
            }
            // A scripted run without clicks must not wait for a click on an ad's close control; one
            // with clicks plays the viewer too.
            if ((!options.frames && !options.seconds) || !options.clicks.empty())
                let_the_viewer_close_ads(*engine);
            front.set_overlay(ad_overlay(*engine));
            // A campaign starts on the menu, whatever level it starts from.
            Options start = options;
            if (options.campaign)
                start.level.reset();
            engine->load_scene_now(start_scene(*engine, start));

            const bool timed = options.frames || options.seconds;
            const long frames = options.frames    ? *options.frames
                                : options.seconds ? std::lround(*options.seconds / kFixedFrame)
                                                  : -1;
            // The bot drives the same input the window fills; a person can watch it play.
            std::optional<autopilot::Autopilot> bot;
            if (options.autoplay)
                bot.emplace(options.seed, options.campaign,
                            options.level.value_or(state::levels::kFirstMission), options.skill);
            auto clicks = options.clicks;
            auto holds = options.holds;
            FieldOfView fov;
            fov.apply(*engine, front.settings().field_of_view);
            const auto& learned = front.settings().learned_controls;
            state::flags.learned_controls = {learned.begin(), learned.end()};
            auto last = std::chrono::steady_clock::now();
            window::FrameView view = frame_view_of(*engine);
            for (long frame = 0; frames < 0 || frame < frames; ++frame) {
                for (auto& click : clicks) {
                    if (click.when >= 0 && engine->time().unscaled_time + 1e-9 >= click.when) {
                        front.window().push_click({click.x, click.y});
                        click.when = -1;
                        break;
                    }
                }
                for (auto& [name, when] : holds) {
                    if (!name.empty() && engine->time().unscaled_time + 1e-9 >= when) {
                        window::push_hold(name);
                        name.clear();
                        break;
                    }
                }
                const window::WindowEvents events = front.poll(*engine, view);
                if (events.quit)
                    break;
                show_control_hints(*engine);
                // Scripted runs are the same whatever the desktop does with the focus.
                if (events.focus_lost && view.playing && !timed) {
                    if (auto* manager = engine->find_object_of_type<mission::GameManager>())
                        manager->Pause();
                }
                answer_menu_keys(*engine, front, events, view);

                const auto now = std::chrono::steady_clock::now();
                const float real_dt = std::chrono::duration<float>(now - last).count();
                last = now;
                if (bot)
                    bot->before_frame(*engine);
                engine->frame(timed ? kFixedFrame : real_dt);
                if (bot)
                    bot->after_frame(*engine);
                audio.set_volumes(front.volumes());
                audio.update(*engine);
                fov.apply(*engine, front.settings().field_of_view);
                // The set only grows from what the settings gave it.
                if (const auto& learned_now = state::flags.learned_controls;
                    learned_now.size() != front.settings().learned_controls.size())
                    front.remember_learned_controls({learned_now.begin(), learned_now.end()});
                view = frame_view_of(*engine);
                front.present(*engine, view, real_dt);
                if (engine->quit_requested())
                    break;
            }
            if (options.screenshot) {
                if (const std::string error =
                        front.present_with_screenshot(*engine, view, *options.screenshot);
                    !error.empty()) {
                    err << "kestrelwatch: --screenshot: " << error << '\n';
                    return 1;
                }
            }
        } catch (const window::WindowUnavailable& e) {
            err << "kestrelwatch: cannot open the window: " << e.what() << '\n';
            return kNoWindow;
        }
        return 0;
    });
}

}  // namespace kw::app

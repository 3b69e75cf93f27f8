// The autopilot's campaign played again and again in one engine and one progress store for a
// given wall time, to show that nothing piles up from one campaign to the next.
//
//   bench_soak [--minutes M] [--seed S] [--log FILE]
//
// M: wall minutes to play (default 10); a campaign under way when they are up is played to its
// end. Every wall minute it prints one line: the figures as they are at that frame (they follow
// the scene being played), then the same figures on the menu after the first campaign and after
// the latest one, which are the ones to compare; a last line sums up the run. A campaign whose
// game time stands still for a minute of frames is reported and left; a scene that does not
// load ends the run (exit status 1). The game's log is silenced, or kept in FILE with a line
// where each campaign starts.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/game_setup.hpp"
#include "autopilot/autopilot.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "state/flags.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60.0f;
// Six hours of frames: a campaign that stalls still ends.
constexpr long kMaxFrames = 6L * 3600L * 60L;
// A minute of frames with no game time: nothing in the game is moving any more.
constexpr long kStillFrames = 60L * 60L;

double resident_mb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

struct Figures {
    double rss_mb = 0.0;
    std::size_t objects = 0;
    std::size_t routines = 0;
    std::size_t scheduled = 0;
};

Figures figures_of(kw::engine::Engine& engine) {
    return {resident_mb(), engine.object_count(), engine.routines().count(),
            engine.scheduler().pending()};
}

void print(const Figures& f) {
    std::printf("rss_mb=%.1f objects=%zu routines=%zu scheduled=%zu", f.rss_mb, f.objects,
                f.routines, f.scheduled);
}

// The scenes are read from disk at each load: one changed under the run (a checkout moved on)
// can stop loading, and every campaign after it would play nothing.
std::optional<std::string> failed_load_in(const kw::engine::LogCapture& log, std::size_t& read) {
    const auto& lines = log.lines();
    for (; read < lines.size(); ++read) {
        if (lines[read].starts_with("Scene not loaded"))
            return lines[read];
    }
    return std::nullopt;
}

int usage() {
    std::cerr << "usage: bench_soak [--minutes M] [--seed S] [--log FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    std::uint64_t seed = 1;
    std::string log_file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        try {
            if (arg == "--minutes")
                minutes = std::stod(argv[++i]);
            else if (arg == "--seed")
                seed = std::stoull(argv[++i]);
            else if (arg == "--log")
                log_file = argv[++i];
            else
                return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }

    std::ofstream log;
    if (!log_file.empty()) {
        log.open(log_file, std::ios::trunc);
        if (!log) {
            std::cerr << "bench_soak: cannot write " << log_file << "\n";
            return 1;
        }
    }
    kw::engine::Log::set_stream(log.is_open() ? &log : nullptr);
    const auto dir = std::filesystem::temp_directory_path() / "kw-soak-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    kw::state::reset_flags();
    auto engine = kw::app::make_engine(seed, dir / "progress.db");
    const std::string menu = engine->build_list().name_at(0);
    engine->load_scene_now(menu);

    const auto start = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start); };
    int next_minute = 1;
    int loop = 0;
    int stalls = 0;
    std::optional<std::string> failed_load;
    std::optional<Figures> first_end;
    Figures last_end;
    double game_seconds = 0.0;
    while (elapsed().count() < minutes * 60.0) {
        ++loop;
        const double game_start = engine->time().time;
        const std::uint64_t bot_seed = seed + static_cast<std::uint64_t>(loop);
        kw::engine::log("soak: campaign " + std::to_string(loop) + ", autopilot seed " +
                        std::to_string(bot_seed));
        kw::autopilot::Autopilot bot(bot_seed, true);
        kw::engine::LogCapture log_lines;
        std::size_t lines_read = 0;
        long still = 0;
        for (long frame = 0; frame < kMaxFrames && !bot.finished() && !failed_load; ++frame) {
            const double before = engine->time().time;
            bot.before_frame(*engine);
            engine->frame(kFrame);
            bot.after_frame(*engine);
            failed_load = failed_load_in(log_lines, lines_read);
            still = engine->time().time == before ? still + 1 : 0;
            if (still == kStillFrames) {
                ++stalls;
                std::printf(
                    "campaign %d (autopilot seed %llu): game time stands still in %s at "
                    "%.1f game s; left\n",
                    loop, static_cast<unsigned long long>(bot_seed), engine->scene_name().c_str(),
                    engine->time().time);
                kw::engine::log("soak: campaign " + std::to_string(loop) +
                                " left: game time stands still");
                break;
            }
            if (elapsed().count() >= next_minute * 60.0) {
                std::printf("minute %d: %d campaigns, %.0f game s; now in %s: ", next_minute,
                            loop - 1, game_seconds, engine->scene_name().c_str());
                print(figures_of(*engine));
                if (first_end) {
                    std::printf("; menu after campaign 1: ");
                    print(*first_end);
                    std::printf("; after campaign %d: ", loop - 1);
                    print(last_end);
                }
                std::printf("\n");
                std::fflush(stdout);
                ++next_minute;
            }
        }
        // Back to the menu, as a player who starts over would, with time running as the
        // game's own way home leaves it.
        if (!failed_load) {
            engine->load_scene(menu);
            engine->set_time_scale(1.0f);
            engine->frame(kFrame);
            failed_load = failed_load_in(log_lines, lines_read);
        }
        game_seconds += engine->time().time - game_start;
        if (failed_load) {
            std::printf("campaign %d: %s; the soak stops\n", loop, failed_load->c_str());
            break;
        }
        last_end = figures_of(*engine);
        if (!first_end)
            first_end = last_end;
    }
    std::printf("end: %d campaigns, %.0f game s in %.1f min, %d left standing still", loop,
                game_seconds, elapsed().count() / 60.0, stalls);
    if (first_end) {
        std::printf("; menu after campaign 1: ");
        print(*first_end);
        std::printf("; after campaign %d: ", failed_load ? loop - 1 : loop);
        print(last_end);
    }
    std::printf("\n");
    std::filesystem::remove_all(dir);
    return failed_load ? 1 : 0;
}

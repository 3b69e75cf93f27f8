// The autopilot's campaign played again and again in one engine and one progress store for a
// given wall time, to show that nothing piles up from one campaign to the next.
//
//   bench_soak [--minutes M] [--seed S]
//
// M: wall minutes to play (default 10); a campaign under way when they are up is played to its
// end. Every wall minute it prints one line: the figures as they are at that frame (they follow
// the scene being played), then the same figures on the menu after the first campaign and after
// the latest one, which are the ones to compare; a last line sums up the run.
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

int usage() {
    std::cerr << "usage: bench_soak [--minutes M] [--seed S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 10.0;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        try {
            if (arg == "--minutes")
                minutes = std::stod(argv[++i]);
            else if (arg == "--seed")
                seed = std::stoull(argv[++i]);
            else
                return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }

    kw::engine::Log::set_stream(nullptr);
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
    std::optional<Figures> first_end;
    Figures last_end;
    double game_seconds = 0.0;
    while (elapsed().count() < minutes * 60.0) {
        ++loop;
        const double game_start = engine->time().time;
        kw::autopilot::Autopilot bot(seed + static_cast<std::uint64_t>(loop), true);
        for (long frame = 0; frame < kMaxFrames && !bot.finished(); ++frame) {
            bot.before_frame(*engine);
            engine->frame(kFrame);
            bot.after_frame(*engine);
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
        // Back to the menu, as a player who starts over would.
        engine->load_scene(menu);
        engine->frame(kFrame);
        game_seconds += engine->time().time - game_start;
        last_end = figures_of(*engine);
        if (!first_end)
            first_end = last_end;
    }
    std::printf("end: %d campaigns, %.0f game s in %.1f min; menu after campaign 1: ", loop,
                game_seconds, elapsed().count() / 60.0);
    print(*first_end);
    std::printf("; after campaign %d: ", loop);
    print(last_end);
    std::printf("\n");
    std::filesystem::remove_all(dir);
    return 0;
}

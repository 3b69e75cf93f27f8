#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "autopilot/skill.hpp"
#include "platform/sdk/ad_script.hpp"
#include "platform/sdk/games_service.hpp"

namespace kw::app {

enum class Command { Play, Help, Version, StoreDump, StoreSet };

// The parsed command line. Defaults are the game's: seed 1, default save location, window.
struct Options {
    Command command = Command::Play;
    bool headless = false;
    // Debug drawing on from the start, whatever the scenes say.
    bool debug_draw = false;
    std::string scene;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    // Threads for the physics queries and the navigation crowd, the game thread included; unset:
    // the engine's default.
    std::optional<unsigned> threads;
    std::optional<std::string> save;
    // Buttons to press in a headless run: object path and game time in seconds.
    std::vector<std::pair<std::string, double>> presses;
    std::optional<int> level;
    // The player bot plays; with `campaign` it goes through the menu from the first mission to
    // the wave mode.
    bool autoplay = false;
    bool campaign = false;
    // How well the bot plays; given without --autoplay it is refused.
    autopilot::Skill skill = autopilot::Skill::Expert;
    bool skill_given = false;
    // Headless: what happens as it plays, instead of the game's log.
    bool narrate = false;
    // How the games service stand-in answers.
    sdk::GamesServiceBehaviour games_service = sdk::GamesServiceBehaviour::succeed;
    // How the two ad network stand-ins answer.
    sdk::AdScripts ads;
    // The local date the rewards package's clock starts on, instead of the system clock.
    std::optional<std::chrono::sys_days> rewards_date;
    // Window: a PNG of the last frame; the window size in pixels (not saved); left clicks at
    // window pixels once the unscaled clock reaches the seconds (game time stops in panels).
    std::optional<std::string> screenshot;
    std::optional<std::pair<int, int>> size;
    struct Click {
        float x = 0;
        float y = 0;
        double when = 0;
    };
    std::vector<Click> clicks;
    // Window: keys or mouse buttons held down from the unscaled clock's seconds on.
    std::vector<std::pair<std::string, double>> holds;
    std::string store_key;
    std::int64_t store_value = 0;
};

// A malformed command line; the message names the offending option.
struct OptionError {
    std::string message;
};

// Returns the options, or the error for an unknown option, a missing or bad value.
std::variant<Options, OptionError> parse_options(const std::vector<std::string>& args);

std::string usage();

// "kestrelwatch <version>".
std::string version_line();

}  // namespace kw::app

/*
 * Turns the argument list into an Options value, or into one OptionError for the first fault met.
 * parse_options reads the arguments from left to right with a shared index, and small parsers
 * refuse text they can't use up whole. A leading "store" takes a branch of its own and returns
 * from it. Otherwise each value is checked as it is read, while rules between options wait until
 * the loop ends, so the order of the options doesn't matter to them. The help text is built
 * separately and repeats several limits that the parsing enforces.
 */
#include "app/options.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/window/synthetic_input.hpp"
#include "state/levels.hpp"

namespace kw::app {
namespace {

// Decimal parse that must use up the whole text: "12" passes, while "12x", " 12", "+12" and ""
// fail. An unsigned T also refuses "-1", and a number too large for T fails instead of wrapping.
// "12x" still leaves 12 in `out`, so callers must look at the result before they use the number.
template <typename T>
bool parse_number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// std::stod reports bad or out-of-range text by throwing, which becomes false here. It also
// accepts "inf" and "nan", which the finite test keeps out, and it stops quietly at trailing text
// such as the "s" of "1.5s", which the comparison with `used` catches.
bool parse_double(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (const std::exception&) {
        return false;
    }
}

// A headless run is at most this long (about 11.6 days of game time), so that every frame
// count and press time stays far inside the numbers the runner counts with.
constexpr double kMaxSeconds = 1e6;
constexpr long kMaxFrames = 60'000'000;

namespace levels = state::levels;

// The missions' numbers as the texts write them, first-last.
std::string missions_range() {
    return std::to_string(levels::kFirstMission) + "-" + std::to_string(levels::kLastMission);
}

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
// past U+10FFFF.
bool valid_utf8(std::string_view text) {
    // Each turn decodes one code point from its lead byte on. An empty text counts as well-formed,
    // so the store command tests for an empty key itself.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could start only overlong forms, and leads above 0xF4 only points past
        // U+10FFFF, so both fall through to the refusal together with stray continuation bytes
        // (0x80 to 0xBF). The masks keep the lead's share of the code point's bits.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below 0x800; ED A0 80
        // gives the surrogate 0xD800; F4 90 80 80 gives 0x110000.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<OptionError> check_save(const std::string& path) {
    if (path.empty())
        return OptionError{"--save: the path is empty"};
    return std::nullopt;
}

// "MODE" for both networks, or "primary=MODE,second=MODE" with either part left out.
std::optional<sdk::AdScripts> parse_ads(const std::string& text) {
    if (auto both = sdk::parse_ad_behaviour(text))
        return sdk::AdScripts{*both, *both};
    sdk::AdScripts scripts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // npos is the largest size_t, so min turns "no more commas" into the end of the text. In
        // "primary=fail,second=skip" the first comma is at 12, the part's '=' at 7, and the next
        // start is 13.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = text.substr(start, comma - start);
        const std::size_t equals = part.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        const std::string network = part.substr(0, equals);
        const auto behaviour = sdk::parse_ad_behaviour(part.substr(equals + 1));
        if (!behaviour)
            return std::nullopt;
        // A network named twice keeps the later mode, and one left out keeps the AdScripts
        // default.
        if (network == "primary")
            scripts.primary = *behaviour;
        else if (network == "second")
            scripts.second = *behaviour;
        else
            return std::nullopt;
        // After the last part this is one past the size, which ends the loop. After a trailing
        // comma it equals the size, so the loop runs once more on an empty part, which has no '='
        // and is refused.
        start = comma + 1;
    }
    return scripts;
}

// Years the rewards' clock holds: its time points count nanoseconds in 64 bits (1678-2262).
constexpr int kFirstRewardsYear = 1970;
constexpr int kLastRewardsYear = 2200;

// YYYY-MM-DD, a real calendar date in the years the clock holds.
std::optional<std::chrono::sys_days> parse_date(const std::string& text) {
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    // The length is tested first, so the indexing and the substr calls stay inside the text. The
    // fixed positions mean that "2024-3-05" is refused for its nine characters. A year such as
    // "-123" does parse as an int, but fails the range test below.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
        !parse_number(text.substr(0, 4), year) || !parse_number(text.substr(5, 2), month) ||
        !parse_number(text.substr(8, 2), day))
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                           std::chrono::day(day)};
    // ok() knows the months' lengths and leap years: 2024-02-29 passes and 2023-02-29 doesn't.
    if (!date.ok() || year < kFirstRewardsYear || year > kLastRewardsYear)
        return std::nullopt;
    return std::chrono::sys_days(date);
}

}  // namespace

std::string version_line() {
    return std::string("kestrelwatch ") + KESTREL_VERSION;
}

// The mission and wave numbers come from the level constants, but other limits are typed out:
// 60000000 frames, 1000000 seconds, the years 1970 to 2200 and 1 to 8 threads. Change those
// together with the checks that enforce them.
std::string usage() {
    return "Usage: kestrelwatch [--headless] [--scene NAME_OR_FILE] [--level N]\n"
           "                    [--frames N | --seconds T] [--press PATH@SECONDS]...\n"
           "                    [--games-service MODE] [--ads MODE] [--rewards-date YYYY-MM-DD]\n"
           "                    [--seed S] [--threads N] [--debug-draw] [--save PATH]\n"
           "                    [--screenshot FILE] [--size WxH] [--click X,Y@SECONDS]...\n"
           "                    [--hold NAME@SECONDS]... [--narrate]\n"
           "                    [--autoplay [--campaign] [--autoplay-skill SKILL]]\n"
           "   or: kestrelwatch store dump [--save PATH]\n"
           "   or: kestrelwatch store set KEY VALUE [--save PATH]\n"
           "   or: kestrelwatch --help | --version\n"
           "\n"
           "Options:\n"
           "  --headless          run without a window, 1/60 s per frame, log to standard output\n"
           "                      (without it the game opens its window on the first scene of\n"
           "                      the build list)\n"
           "  --scene NAME|FILE   scene of the build list, or a scene file (default: Mission1\n"
           "                      with --level, else the first of the build list, the menu)\n"
           "  --level N           mission level to play: " +
           missions_range() + ", or " + std::to_string(levels::kWaveLevel) +
           " for the wave mode\n"
           "  --press PATH@T      press the button at object PATH at T seconds of game time\n"
           "                      (headless; may be repeated; presses due together go one\n"
           "                      per frame in the order given)\n"
           "  --games-service M   how the local games service answers: succeed (default),\n"
           "                      fail-sign-in, refuse-reports or never-answer\n"
           "  --ads MODE          how the local ad networks answer: fill (default), no-fill,\n"
           "                      fail, skip or never-answer; per network as\n"
           "                      primary=MODE,second=MODE\n"
           "  --rewards-date D    the daily rewards' clock starts at noon of local date D\n"
           "                      (YYYY-MM-DD, years 1970 to 2200) and runs with the game,\n"
           "                      not the system clock\n"
           "  --frames N          stop after N frames (at most 60000000; in the window: frames\n"
           "                      of 1/60 s)\n"
           "  --seconds T         stop after T seconds of frames (at most 1000000)\n"
           "  --screenshot FILE   write a PNG of the window after the last frame\n"
           "  --size WxH          window size in pixels for this run (not saved)\n"
           "  --click X,Y@T       left click at window pixel X,Y at T seconds of real time\n"
           "                      (window; may be repeated; one per frame)\n"
           "  --hold NAME@T       hold a key (W, LeftShift, Alpha1, F3) or a mouse button\n"
           "                      (MouseLeft, MouseRight) down from T seconds of real time\n"
           "  --autoplay          the player bot plays through the mouse and keys (headless or\n"
           "                      in the window, where a person can watch)\n"
           "  --campaign          with --autoplay: from the menu, levels " +
           std::to_string(levels::kFirstMission) + " to " + std::to_string(levels::kLastMission) +
           " in order, then\n"
           "                      the wave mode (from --level N on, when given); the summary\n"
           "                      lists each level (headless: runs until the campaign ends\n"
           "                      unless --frames or --seconds say)\n"
           "  --autoplay-skill S  with --autoplay: how well the bot plays, novice, average or\n"
           "                      expert (default): it notices a soldier after 0.6, 0.35 or 0 s,\n"
           "                      turns at up to 140, 220 or 300 degrees a second, settles its\n"
           "                      aim for 0.45, 0.22 or 0.05 s and prefers the head 30, 65 or\n"
           "                      100% of the time (the README has every figure)\n"
           "  --narrate           headless: print what happens as it plays (each mission, kill,\n"
           "                      head shot and wave, the player's fall, the outcome) instead\n"
           "                      of the game's log\n"
           "  --seed S            seed of the game's random numbers (default 1)\n"
           "  --threads N         threads for the physics queries and the navigation crowd, the\n"
           "                      game thread included: 1 to 8 (default: one per core, at most\n"
           "                      4); the game plays the same with any number\n"
           "  --debug-draw        draw the debug shapes and the soldiers' perception overlay\n"
           "  --save PATH         progress store file (default:\n"
           "                      $XDG_DATA_HOME/kestrelwatch/progress.db)\n"
           "  store dump          print every progress-store entry as one JSON object\n"
           "  store set KEY VALUE write an integer entry to the progress store\n"
           "  --help              print this text\n"
           "  --version           print the version\n";
}

// Stops at the first fault, and the options gathered so far are dropped with it. A repeated option
// keeps its last value, except that --press, --click and --hold add to their lists in the order
// given.
std::variant<Options, OptionError> parse_options(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    // Moves i onto the value, and the loop's own ++i then steps past it. It takes whatever comes
    // next, even text that starts with dashes: "--scene --headless" makes "--headless" the scene.
    // When the option is the last argument, i stays put and the result is empty.
    auto value_of = [&]() -> std::optional<std::string> {
        if (i + 1 >= args.size())
            return std::nullopt;
        return args[++i];
    };
    // Only the first argument can select the store commands; where an option is expected later on,
    // "store" is refused as unknown.
    if (!args.empty() && args[0] == "store") {
        if (args.size() < 2)
            return OptionError{"store: expected 'dump' or 'set'"};
        if (args[1] == "dump") {
            o.command = Command::StoreDump;
            i = 2;
        } else if (args[1] == "set") {
            // KEY and VALUE are taken by position, so --save has to come after them.
            if (args.size() < 4)
                return OptionError{"store set: expected KEY and VALUE"};
            o.command = Command::StoreSet;
            o.store_key = args[2];
            if (o.store_key.empty())
                return OptionError{"store set: the key is empty"};
            if (!valid_utf8(o.store_key))
                return OptionError{"store set: the key is not valid UTF-8"};
            if (!parse_number(args[3], o.store_value)) {
                return OptionError{"store set: VALUE must be an integer, got '" + args[3] + "'"};
            }
            i = 4;
        } else {
            return OptionError{"store: unknown command '" + args[1] + "'"};
        }
        // i is 2 after "store dump" and 4 after "store set KEY VALUE". The game's other options,
        // such as --headless, are refused here.
        for (; i < args.size(); ++i) {
            if (args[i] != "--save")
                return OptionError{"unknown option '" + args[i] + "'"};
            auto v = value_of();
            if (!v)
                return OptionError{"--save: missing value"};
            if (auto bad = check_save(*v))
                return *bad;
            o.save = *v;
        }
        return o;
    }
    for (; i < args.size(); ++i) {
        // The reference stays on the option's name when value_of moves i, so the comparisons and
        // messages below still see the option and not its value.
        const std::string& a = args[i];
        // Parsing goes on after --help and --version, so a bad option further on is still an
        // error, and the last of the two wins.
        if (a == "--help" || a == "-h") {
            o.command = Command::Help;
        } else if (a == "--version") {
            o.command = Command::Version;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--debug-draw") {
            o.debug_draw = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--campaign") {
            o.campaign = true;
        } else if (a == "--narrate") {
            o.narrate = true;
        } else if (a == "--scene" || a == "--frames" || a == "--seconds" || a == "--seed" ||
                   a == "--threads" || a == "--save" || a == "--press" || a == "--level" ||
                   a == "--games-service" || a == "--ads" || a == "--rewards-date" ||
                   a == "--screenshot" || a == "--size" || a == "--click" || a == "--hold" ||
                   a == "--autoplay-skill") {
            // An option with a value needs both a place in the condition above and a branch below.
            // Without the first it is reported as unknown; without the second it falls to the last
            // else and is read as a seed.
            auto v = value_of();
            if (!v)
                return OptionError{a + ": missing value"};
            if (a == "--scene") {
                o.scene = *v;
            } else if (a == "--autoplay-skill") {
                const auto skill = autopilot::parse_skill(*v);
                if (!skill) {
                    return OptionError{
                        "--autoplay-skill: expected novice, average or expert, got '" + *v + "'"};
                }
                o.skill = *skill;
                // The skill has a default, so this flag is what tells "--autoplay-skill expert"
                // from no option at all.
                o.skill_given = true;
            } else if (a == "--threads") {
                unsigned n = 0;
                if (!parse_number(*v, n) || n < 1 || n > 8)
                    return OptionError{"--threads: expected 1 to 8, got '" + *v + "'"};
                o.threads = n;
            } else if (a == "--screenshot") {
                if (v->empty())
                    return OptionError{"--screenshot: the file name is empty"};
                o.screenshot = *v;
            } else if (a == "--size") {
                const auto x = v->find('x');
                int w = 0;
                int h = 0;
                // Both ends of the range are allowed. "1280x720" splits at index 4, and
                // "640x480x2" fails because "480x2" isn't a whole number.
                if (x == std::string::npos || !parse_number(v->substr(0, x), w) ||
                    !parse_number(v->substr(x + 1), h) || w < 320 || h < 200 || w > 7680 ||
                    h > 4320) {
                    return OptionError{
                        "--size: expected WIDTHxHEIGHT within 320x200 .. "
                        "7680x4320, got '" +
                        *v + "'"};
                }
                o.size = std::pair{w, h};
            } else if (a == "--hold") {
                const auto at = v->rfind('@');
                double when = 0;
                if (at == std::string::npos || at == 0 || !parse_double(v->substr(at + 1), when) ||
                    when < 0) {
                    return OptionError{"--hold: expected NAME@SECONDS, got '" + *v + "'"};
                }
                const std::string name = v->substr(0, at);
                // Tested after the time, so that an unknown name gets its own message, and gets it
                // before the run starts.
                if (!window::holdable(name)) {
                    return OptionError{"--hold: '" + name +
                                       "' is neither a key nor MouseLeft, MouseRight or "
                                       "MouseMiddle"};
                }
                o.holds.emplace_back(name, when);
            } else if (a == "--click") {
                const auto at = v->rfind('@');
                const auto comma = v->find(',');
                double when = 0;
                double x = 0;
                double y = 0;
                if (at == std::string::npos || comma == std::string::npos || comma > at ||
                    !parse_double(v->substr(0, comma), x) ||
                    !parse_double(v->substr(comma + 1, at - comma - 1), y) ||
                    !parse_double(v->substr(at + 1), when) || when < 0 || x < 0 || y < 0) {
                    return OptionError{"--click: expected X,Y@SECONDS, got '" + *v + "'"};
                }
                o.clicks.push_back({static_cast<float>(x), static_cast<float>(y), when});
            } else if (a == "--press") {
                const auto at = v->rfind('@');
                double when = 0;
                if (at == std::string::npos || at == 0 || !parse_double(v->substr(at + 1), when) ||
                    when < 0 || when > kMaxSeconds) {
                    return OptionError{"--press: expected PATH@SECONDS, got '" + *v + "'"};
                }
                o.presses.emplace_back(v->substr(0, at), when);
            } else if (a == "--games-service") {
                using B = sdk::GamesServiceBehaviour;
                if (*v == "succeed") {
                    o.games_service = B::succeed;
                } else if (*v == "fail-sign-in") {
                    o.games_service = B::fail_sign_in;
                } else if (*v == "refuse-reports") {
                    o.games_service = B::refuse_reports;
                } else if (*v == "never-answer") {
                    o.games_service = B::never_answer;
                } else {
                    return OptionError{
                        "--games-service: expected succeed, fail-sign-in, "
                        "refuse-reports or never-answer, got '" +
                        *v + "'"};
                }
            } else if (a == "--ads") {
                const auto scripts = parse_ads(*v);
                if (!scripts) {
                    return OptionError{
                        "--ads: expected fill, no-fill, fail, skip or never-answer, or "
                        "primary=MODE,second=MODE, got '" +
                        *v + "'"};
                }
                o.ads = *scripts;
            } else if (a == "--rewards-date") {
                o.rewards_date = parse_date(*v);
                if (!o.rewards_date) {
                    return OptionError{"--rewards-date: expected a date YYYY-MM-DD from " +
                                       std::to_string(kFirstRewardsYear) + " to " +
                                       std::to_string(kLastRewardsYear) + ", got '" + *v + "'"};
                }
            } else if (a == "--level") {
                int n = 0;
                // Any int is accepted here. The campaign's narrower range depends on whether
                // --campaign is given, which is known only after the loop.
                if (!parse_number(*v, n)) {
                    return OptionError{"--level: expected a level number, got '" + *v + "'"};
                }
                o.level = n;
            } else if (a == "--save") {
                if (auto bad = check_save(*v))
                    return *bad;
                o.save = *v;
            } else if (a == "--frames") {
                long n = 0;
                if (!parse_number(*v, n) || n < 0 || n > kMaxFrames) {
                    return OptionError{"--frames: expected a count from 0 to " +
                                       std::to_string(kMaxFrames) + ", got '" + *v + "'"};
                }
                o.frames = n;
            } else if (a == "--seconds") {
                double s = 0;
                // Neither comparison would stop a NaN; parse_double has already refused it.
                if (!parse_double(*v, s) || s < 0 || s > kMaxSeconds) {
                    return OptionError{"--seconds: expected seconds from 0 to 1000000, got '" + *v +
                                       "'"};
                }
                o.seconds = s;
            } else {
                // Only --seed is left by now. The whole unsigned 64-bit range is accepted.
                std::uint64_t s = 0;
                if (!parse_number(*v, s)) {
                    return OptionError{"--seed: expected an unsigned integer, got '" + *v + "'"};
                }
                o.seed = s;
            }
        } else {
            return OptionError{"unknown option '" + a + "'"};
        }
    }
    // This asks whether both options were given, not what they hold: even "--frames 0 --seconds 0"
    // is refused.
    if (o.frames && o.seconds)
        return OptionError{"--frames and --seconds exclude each other"};
    if (o.campaign && !o.autoplay)
        return OptionError{"--campaign needs --autoplay (the bot plays the campaign)"};
    if (o.skill_given && !o.autoplay)
        return OptionError{"--autoplay-skill needs --autoplay (the bot's skill)"};
    if (o.campaign && !o.scene.empty())
        return OptionError{"--campaign starts on the menu: no --scene"};
    // Without --level there is nothing to check. The wave level has a test of its own, so it is
    // accepted wherever it lies relative to the missions' range.
    if (o.campaign && o.level &&
        !((*o.level >= levels::kFirstMission && *o.level <= levels::kLastMission) ||
          *o.level == levels::kWaveLevel)) {
        return OptionError{"--campaign --level: expected a level to start from, " +
                           missions_range() + " or " + std::to_string(levels::kWaveLevel)};
    }
    if (o.narrate && !o.headless)
        return OptionError{"--narrate tells a headless run (--headless)"};
    // The two lists have no unset state, so an empty one stands for an option not given.
    if (o.headless && (o.screenshot || o.size || !o.clicks.empty() || !o.holds.empty())) {
        return OptionError{
            "--screenshot, --size, --click and --hold need the window (no --headless)"};
    }
    return o;
}

}  // namespace kw::app

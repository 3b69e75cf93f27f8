#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/program.hpp"
#include "state/flags.hpp"

namespace kw::app {
namespace {

using ::testing::HasSubstr;

// Each run is a fresh process's: no game flag left from an earlier run in this one.
std::string summary_of(const std::vector<std::string>& args) {
    state::reset_flags();
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run_program(args, out, err), 0) << err.str();
    const std::string text = out.str();
    const auto at = text.rfind("Summary:");
    return at == std::string::npos ? std::string() : text.substr(at);
}

std::vector<std::string> outpost_run(const std::string& name, std::vector<std::string> extra) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("kw_autoplay_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::string> args = {
        "--headless", "--scene", std::string(KESTREL_FIXTURE_DIR) + "/autopilot/Outpost.json",
        "--level",    "1",       "--seconds",
        "90",         "--save",  (dir / "progress.db").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Four soldiers around an open yard, one behind the player and one behind a shed: the bot
// closes the briefing, takes the rifle, finds them all and completes the mission.
TEST(Autoplay, TheBotFindsAndShootsEverySoldierOfTheYardTheSameWayForASeed) {
    const auto args = outpost_run("wins", {"--autoplay", "--seed", "1"});
    const std::string first = summary_of(args);
    EXPECT_THAT(first, HasSubstr("outcome completed, kills 4"));
    EXPECT_EQ(summary_of(outpost_run("again", {"--autoplay", "--seed", "1"})), first);
}

double game_seconds(const std::string& summary) {
    const auto at = summary.find("game seconds ");
    return at == std::string::npos ? -1.0 : std::stod(summary.substr(at + 13));
}

// Every skill clears the yard, the less skilled later than the more, and a seed plays the
// same game at each skill: their chances come from it too.
TEST(Autoplay, EachSkillClearsTheYardTheSlowerTheLessSkilledTheSameWayForASeed) {
    double faster = 0.0;
    for (const char* skill : {"expert", "average", "novice"}) {
        const auto args = outpost_run(skill, {"--autoplay", "--autoplay-skill", skill});
        const std::string summary = summary_of(args);
        EXPECT_THAT(summary, HasSubstr("outcome completed, kills 4")) << skill;
        EXPECT_GT(game_seconds(summary), faster) << skill;
        faster = game_seconds(summary);
        if (std::string(skill) == "novice") {
            EXPECT_EQ(summary_of(outpost_run("novice_again",
                                             {"--autoplay", "--autoplay-skill", "novice"})),
                      summary);
        }
    }
}

TEST(Autoplay, WithoutTheBotTheYardIsNeverCompleted) {
    EXPECT_THAT(summary_of(outpost_run("idle", {})),
                ::testing::Not(HasSubstr("outcome completed")));
}

}  // namespace
}  // namespace kw::app

/*
 * Plays headless runs with narration on and compares what they print, line by line, with the story
 * a player should read. The fixture gives a test its own empty save, runs the program in this
 * process and splits its output into lines. Those lines are then matched by position, so one extra
 * or missing line fails a test as surely as a wrong one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.hpp"

namespace kw::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// A closing newline adds no empty line: "a\nb\n" gives two entries, and empty text gives none. The
// size checks below count on this.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class Narrated : public ::testing::Test {
protected:
    std::vector<std::string> play(std::vector<std::string> args) {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) /
            ("kw_narrated_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The common options go in front of the test's own, so a test passes just what sets its
        // run apart.
        args.insert(args.begin(), {"--headless", "--narrate", "--save", (dir / "p.db").string()});
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_program(args, out, err), 0) << err.str();
        EXPECT_EQ(err.str(), "");
        return lines_of(out.str());
    }
};

// The autopilot's mission: every kill is told with its time, the counts add up to the
// summary's, and none of the game's log comes through.
TEST_F(Narrated, TheAutopilotsMissionTellsEachKillAndHeadShotThenTheOutcome) {
    const auto lines = play({"--level", "1", "--autoplay", "--seconds", "600"});
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines.front(), "Mission 1: 4 soldiers to take down");
    int kills = 0;
    int head_shots = 0;
    double last = 0.0;
    const std::regex kill(R"( *(\d+\.\d\d) s  kill (\d+)( of 4)?(, head shot)?)");
    // The first line is the mission's opening and the last two are its outcome and the summary, so
    // the kills lie strictly between them.
    for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, kill)) << lines[i];
        EXPECT_EQ(std::stoi(m[2]), ++kills);
        // The goal is told only up to the fourth kill: "kill 4 of 4", then plain "kill 5" when one
        // more soldier falls.
        EXPECT_EQ(m[3].matched, kills <= 4) << lines[i];
        EXPECT_GE(std::stod(m[1]), last);
        last = std::stod(m[1]);
        head_shots += m[4].matched ? 1 : 0;
    }
    EXPECT_GE(kills, 4);
    const std::string counts = std::to_string(kills) + " kills, " + std::to_string(head_shots) +
                               (head_shots == 1 ? " head shot" : " head shots");
    EXPECT_THAT(lines[lines.size() - 2],
                MatchesRegex("Mission 1 completed after [0-9.]+ game seconds: " + counts));
    EXPECT_THAT(lines.back(), HasSubstr("outcome completed, kills " + std::to_string(kills)));
}

TEST_F(Narrated, TheWaveModeTellsItsWavesAndThePlayersFall) {
    const auto lines = play({"--level", "22", "--seed", "4", "--seconds", "60"});
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], "Wave mode: the hunters come in waves until the player falls");
    EXPECT_THAT(lines[1], MatchesRegex(" +[0-9.]+ s  wave 1"));
    EXPECT_THAT(lines[2], MatchesRegex(" +[0-9.]+ s  the player falls"));
    EXPECT_THAT(lines[3], MatchesRegex("Wave mode failed after [0-9.]+ game seconds: 0 kills, 0 "
                                       "head shots, wave 1"));
    EXPECT_THAT(lines[4], HasSubstr("Summary: scene Mission1, level 22, outcome failed"));
}

TEST_F(Narrated, ARestartFromThePausePanelIsToldAsOne) {
    const auto lines =
        play({"--level", "3", "--seconds", "3", "--press", "Canvas/IntsPanel/Close@0", "--press",
              "Canvas/Controls/Pause@1", "--press", "Canvas/PausePanel/Restart@1"});
    // Just three lines: the mission is still being played when the 3 s are up, so no outcome line
    // comes before the summary.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_THAT(lines,
                ElementsAre(MatchesRegex("Mission 3: [0-9]+ soldiers to take down"),
                            MatchesRegex("Mission 3 restarted: [0-9]+ soldiers to take down"),
                            HasSubstr("Summary: scene Mission1, level 3")));
}

}  // namespace
}  // namespace kw::app

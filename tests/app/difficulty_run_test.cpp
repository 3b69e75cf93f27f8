#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/program.hpp"
#include "state/flags.hpp"

namespace kw::app {
namespace {

// An idle player in the wave mode, headless, with the difficulty chosen through the menu or
// written by a tester's `store set`.
class DifficultyRun : public ::testing::Test {
protected:
    void SetUp() override { state::reset_flags(); }
    void TearDown() override { state::reset_flags(); }

    // A fresh save per run, so that nothing chosen before carries over.
    std::filesystem::path fresh_save(const std::string& name) {
        const auto dir = std::filesystem::path(::testing::TempDir()) / "kw_difficulty_run";
        std::filesystem::create_directories(dir);
        const auto save = dir / (name + ".db");
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(save.string() + suffix);
        return save;
    }

    std::string run(std::vector<std::string> args, const std::filesystem::path& save) {
        args.insert(args.end(), {"--save", save.string()});
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(run_program(args, out, err), 0) << err.str();
        state::reset_flags();
        return out.str();
    }

    // Game seconds from the wave mode's start to the player's death, from the stats line.
    static double survived(const std::string& out) {
        static const std::regex line("Mission stats: .*, time ([0-9.]+) s, .*wave 1, best wave 1");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(out, m, line)) << out;
        return m.empty() ? 0.0 : std::stod(m[1]);
    }

    // Menu: Difficulty, then `button` of its page (a choice or Close), Play, Next and the wave
    // mode; idle until the player dies.
    std::string idle_wave(const char* button, int seed, const std::filesystem::path& save) {
        const std::string out =
            run({"--headless", "--scene", "UIScene", "--seed", std::to_string(seed), "--seconds",
                 "60", "--press", "Canvas/Panels/TopBar/Settings@0.5", "--press",
                 std::string("Canvas/Panels/Settings/") + button + "@1", "--press",
                 "Canvas/Panels/MainMenu/Play@1.5", "--press", "Canvas/Panels/Armoury/Next@2",
                 "--press", "Canvas/Panels/MissionChoice/Mission3@2.5"},
                save);
        EXPECT_THAT(out, ::testing::HasSubstr("outcome failed"));
        return out;
    }
};

TEST_F(DifficultyRun, AnIdlePlayerSurvivesTheWavesClearlyLongerOnEasyThanOnHard) {
    for (int seed : {1, 2, 3}) {
        const double easy = survived(idle_wave("Easy", seed, fresh_save("easy")));
        const double hard = survived(idle_wave("Hard", seed, fresh_save("hard")));
        // The same shots land in both runs until the hard one ends: easy takes 0.25 / 0.45 of
        // the damage per hit and stands several bursts more.
        EXPECT_GT(easy, hard + 1.0) << "seed " << seed << ": easy " << easy << ", hard " << hard;
    }
}

TEST_F(DifficultyRun, AStoredIntegerIsHeldToTheRangeAndSaysSo) {
    const auto save = fresh_save("integer");
    run({"store", "set", "damage", "1"}, save);
    const std::string out = idle_wave("Close", 1, save);
    EXPECT_THAT(out, ::testing::HasSubstr("GameManager: the stored difficulty is not a number "
                                          "from 0.25 (easy) to 0.45 (hard); playing 0.45"));
    // Its own file: the test beside this one runs in parallel on "hard".
    EXPECT_EQ(survived(out), survived(idle_wave("Hard", 1, fresh_save("integer-hard"))));
}

}  // namespace
}  // namespace kw::app

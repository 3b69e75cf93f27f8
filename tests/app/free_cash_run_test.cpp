/*
 * Runs the program headless on the menu scene once for each way the reward video can go, and
 * checks what the player is paid. Each case presses a free-currency button, then looks for a line
 * in the output and reads the balances from the save after the run has ended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/program.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "state/flags.hpp"

namespace kw::app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// One way of answering the ad request, the button pressed, and the balances and output line that
// must follow.
struct FreeCashRun {
    const char* name;
    const char* ads;
    const char* button;
    std::int64_t cash;
    std::int64_t gold;
    const char* log_line;
};

class FreeCashRuns : public ::testing::TestWithParam<FreeCashRun> {
protected:
    void SetUp() override {
        // The program runs inside the test process, so flags from another test would carry over
        // without this. The folder is emptied too, so both balances start from nothing.
        state::reset_flags();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kw_free_cash_" + std::string(GetParam().name));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { state::reset_flags(); }
    std::filesystem::path dir;
};

// A press of the menu's free-currency button 3 s in; the video (when one comes) plays 5 s.
TEST_P(FreeCashRuns, PayWhatTheVideoEarned) {
    const FreeCashRun& c = GetParam();
    const std::string save = (dir / "progress.db").string();
    std::ostringstream out;
    std::ostringstream err;
    // The press at 3 s and a video of 5 s end at about 8 s, which leaves time in the 12 s for the
    // reward to be paid and saved.
    const int code = run_program({"--headless", "--scene", "UIScene", "--ads", c.ads, "--seconds",
                                  "12", "--press", std::string(c.button) + "@3", "--save", save},
                                 out, err);
    ASSERT_EQ(code, 0) << err.str();
    EXPECT_THAT(out.str(), Not(HasSubstr("Button ")));  // the press found its button
    EXPECT_THAT(out.str(), HasSubstr(c.log_line));
    // Twelve seconds at 60 frames a second are 720 frames, so the run went its full length.
    EXPECT_THAT(out.str(), HasSubstr("Summary: scene UIScene, frames 720, game seconds 12.00"));
    engine::ProgressStore store(save);
    EXPECT_EQ(store.get_int("TotalScore"), c.cash);
    EXPECT_EQ(store.get_int("TotalGold"), c.gold);
}

// A finished video pays 500 cash or 1 gold, depending on the button. With only the primary source
// filling, the same 500 is announced by a different line. A skipped video and one that never
// answers pay nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, FreeCashRuns,
    ::testing::Values(
        FreeCashRun{"Fill", "fill", "Canvas/Panels/TopBar/FreeCash", 500, 0, "Finished\n"},
        FreeCashRun{"FillGold", "fill", "Canvas/Panels/TopBar/FreeGold", 0, 1, "Finished\n"},
        FreeCashRun{"PrimaryOnly", "primary=fill,second=no-fill", "Canvas/Panels/TopBar/FreeCash",
                    500, 0, "HandleRewardBasedVideoRewarded event received for 1 Coins\n"},
        FreeCashRun{"Skip", "skip", "Canvas/Panels/TopBar/FreeCash", 0, 0,
                    "No award given. Result was :: Skipped\n"},
        FreeCashRun{"NeverAnswer", "never-answer", "Canvas/Panels/TopBar/FreeCash", 0, 0,
                    "Reward based video ad is not ready yet.\n"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace kw::app

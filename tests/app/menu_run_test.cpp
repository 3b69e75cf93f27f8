/*
 * Plays through the menu by running the whole program with timed button presses, then checks its
 * printed summary and the save it leaves. Each test has its own save file, which its runs share,
 * so a value stored by one run is there for the next.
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

// The program driven like a player through the menu, headless, with presses of its buttons.
class MenuRun : public ::testing::Test {
protected:
    // The run starts with cleared flags and an empty save folder, as on a first launch.
    void SetUp() override {
        state::reset_flags();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("kw_menu_run_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        save = (dir / "progress.db").string();
    }
    void TearDown() override { state::reset_flags(); }

    // Adds the test's save to the arguments, for store commands as well as for play. Each call
    // replaces the output of the one before.
    int run(std::vector<std::string> args) {
        args.insert(args.end(), {"--save", save});
        std::ostringstream o;
        std::ostringstream e;
        const int code = run_program(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }

    std::filesystem::path dir;
    std::string save;
    std::string out;
    std::string err;
};

TEST_F(MenuRun, OpensOnTheMenuGoesIntoLevelOneAndComesBackHome) {
    // Pause and Home are both due at 7 s and must work in the order given, as Home is on the pause
    // panel. Nine seconds at 60 frames a second make the 540 frames expected, counted across the
    // scene changes.
    ASSERT_EQ(run({"--headless", "--seconds", "9", "--press", "Canvas/Panels/MainMenu/Play@0.2",
                   "--press", "Canvas/Panels/Armoury/Next@0.4", "--press",
                   "Canvas/Panels/MissionChoice/Mission1@0.6", "--press",
                   "Canvas/Panels/Levels1/Level1@0.8", "--press", "Canvas/IntsPanel/Close@6.2",
                   "--press", "Canvas/Controls/Pause@7", "--press", "Canvas/PausePanel/Home@7"}),
              0)
        << err;
    // Every press found its button, the mission's ones included.
    EXPECT_THAT(out, Not(HasSubstr("Button ")));
    EXPECT_THAT(out, HasSubstr("Summary: scene UIScene, frames 540"));
    // The save started empty, so this value was written during the run.
    EXPECT_EQ(engine::ProgressStore(save).get_int("SMG"), 2);
}

TEST_F(MenuRun, ALevelCompletedEarlierMakesTheNextLevelButtonSelectable) {
    // A separate run writes the progress into the save before the menu is opened on it.
    ASSERT_EQ(run({"store", "set", "levels", "2"}), 0) << err;
    // With level 2 stored, level 3 is open and level 4 is not. The press on level 4 comes first
    // and must be refused without leaving the menu, or the press on level 3 would not find its
    // button.
    ASSERT_EQ(
        run({"--headless", "--scene", "UIScene", "--seconds", "7", "--press",
             "Canvas/Panels/MainMenu/Play@0.2", "--press", "Canvas/Panels/Armoury/Next@0.4",
             "--press", "Canvas/Panels/MissionChoice/Mission1@0.6", "--press",
             "Canvas/Panels/Levels1/Level4@0.8", "--press", "Canvas/Panels/Levels1/Level3@1"}),
        0)
        << err;
    EXPECT_THAT(out, HasSubstr("Button Canvas/Panels/Levels1/Level4 is not selectable"));
    EXPECT_THAT(out, HasSubstr("Summary: scene Mission1, level 3, outcome playing, kills 0"));
}

TEST_F(MenuRun, TheQuitConfirmationEndsTheRun) {
    ASSERT_EQ(run({"--headless", "--seconds", "5", "--press", "Canvas/Panels/MainMenu/Quit@0.1",
                   "--press", "Canvas/Panels/QuitConfirm/Yes@0.2"}),
              0)
        << err;
    EXPECT_THAT(out, HasSubstr("The game quit.\nSummary: scene UIScene, frames "));
    // Five seconds would be 300 frames, so any other count shows that the run stopped early.
    EXPECT_THAT(out, Not(HasSubstr("frames 300")));
}

}  // namespace
}  // namespace kw::app

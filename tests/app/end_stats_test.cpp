/*
 * Plays short stretches of the shipped mission scene and reads the statistics that its end panels
 * show, the log line that goes with them and the best wave kept in the store. The tests press the
 * scene's real buttons by path, but bring about the end by raising the global flags: LC for a
 * completed mission, PD for a dead player. The panels appear some time after the flag, so each
 * test runs the game on before it reads them. The order is start_level, close the briefing, play,
 * raise the flag, run, then read.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_setup.hpp"
#include "kill_one_soldier.hpp"
#include "mission/kill_target.hpp"
#include "mission/wave_system.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/engine/ui/button.hpp"
#include "platform/engine/ui/graphic.hpp"
#include "platform/engine/ui/rect_transform.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/mouse_look.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::app {
namespace {

using state::flags;

// The end panels of the shipped mission scene, on the program's own engine.
class EndStats : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests running side by side do not share a store. It
    // is emptied first, or a best wave from an earlier run would be found again.
    EndStats() {
        const auto dir =
            std::filesystem::path(::testing::TempDir()) /
            ("kw_end_stats_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        game = make_engine(3, dir / "progress.db");
        store = &engine::progress_store(*game);
        state::reset_flags();
    }
    ~EndStats() override { state::reset_flags(); }

    // Level and kill count go into the flags before the load, and one frame passes before buttons
    // are pressed.
    void start_level(int level) {
        flags.levelnum = level;
        flags.deathcount = mission::KillTarget(level);
        game->load_scene_now("Mission1");
        game->frame(1.0f / 60.0f);
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product a hair under a whole number loses
        // none: 0.1 seconds are 6 frames, 2.5 are 150.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            game->frame(1.0f / 60.0f);
    }
    void press(const char* path) { ASSERT_TRUE(engine::press_button(*game, path)) << path; }
    // False for a hidden object and for a missing one, but a missing one also fails the test, so a
    // mistyped path cannot pass for a hidden panel.
    bool shown(const std::string& path) {
        const engine::GameObject* o = game->find_path(path);
        EXPECT_NE(o, nullptr) << path;
        return o != nullptr && o->active_in_hierarchy();
    }
    // The value beside a row's label of the panel's stats.
    std::string value(const std::string& row) {
        const engine::GameObject* o = game->find_path(row + "/Value");
        EXPECT_NE(o, nullptr) << row;
        return o != nullptr ? o->get_component<engine::Text>()->text : std::string();
    }
    // Reference pixels between the bottom of the stats plate at `above` (its pivot at its top)
    // and the top of the failure panel's first button.
    float gap_to_buttons(const std::string& above) {
        const auto* plate = game->find_path(above)->get_component<engine::RectTransform>();
        const auto* button =
            game->find_path("Canvas/FailPanel/Restart")->get_component<engine::RectTransform>();
        // Positions grow downwards and the button's lies at its centre. A plate at 100 that is 200
        // high ends at 300; a button at 340 that is 60 high begins at 310; the gap is 10. A
        // negative result means that they overlap.
        return (button->position.y - button->size.y / 2) - (plate->position.y + plate->size.y);
    }
    mission::WaveSystem& waves() {
        // Meant for after start_level(22), when the flags' instance is the wave system.
        auto* w = dynamic_cast<mission::WaveSystem*>(flags.instance.get());
        EXPECT_NE(w, nullptr);
        return *w;
    }

    std::unique_ptr<engine::Engine> game;
    // Belongs to the engine above.
    engine::ProgressStore* store = nullptr;
};

TEST_F(EndStats, TheCompletionPanelShowsWhatThisMissionCountedAndRestartCountsAfresh) {
    start_level(2);
    press("Canvas/IntsPanel/Close");
    run(2.5);  // past the rig's first weapon switch
    // A round from the rig's gun into the sky, a paid head hit, two kills.
    engine::GameObject* body = game->find("FPS Player");
    body->get_component<framework::MouseLook>()->set_view(0.0f, 80.0f);
    run(0.1);
    auto* weapon = body->get_component<framework::FPSPlayer>()->current_weapon.get();
    ASSERT_NE(weapon, nullptr);
    weapon->fire();
    flags.HeadShot = true;
    testing::kill_one_soldier(*game);
    testing::kill_one_soldier(*game);
    run(0.1);
    // Must be in place before the flag goes up, or the stats line could be logged unseen.
    engine::LogCapture log;
    flags.LC = true;
    run(3.5);

    ASSERT_TRUE(shown("Canvas/CompletePanel/Stats"));
    const std::string stats = "Canvas/CompletePanel/Stats/";
    EXPECT_EQ(value(stats + "Kills"), "2");
    EXPECT_EQ(value(stats + "HeadShots"), "0") << "a flag alone is no shot";
    EXPECT_EQ(value(stats + "Accuracy"), "0% (0 of 1 shot)");
    // Closing the briefing is followed by 2.5, 0.1 and 0.1 seconds of play, 2.7 in all, shown as
    // 0:02. Had the clock run on through the 3.5 seconds after the flag, it would show 0:06.
    EXPECT_EQ(value(stats + "Time"), "0:02") << "the clock stops at the last kill";
    EXPECT_EQ(value(stats + "Cash"), "+100");
    EXPECT_EQ(value(stats + "Gold"), "+1");
    int lines = 0;
    for (const std::string& line : log.lines()) {
        if (line.rfind("Mission stats: ", 0) == 0) {
            ++lines;
            // The text stops at "time 2." to leave the decimals open; the second check takes up
            // the line after them.
            EXPECT_THAT(line, ::testing::StartsWith("Mission stats: kills 2, head shots 0, shots "
                                                    "1, hits 0, accuracy 0%, time 2."));
            EXPECT_THAT(line, ::testing::EndsWith(" s, cash 100, gold 1"));
        }
    }
    // The line must come once, not again on each frame the panel stays up.
    EXPECT_EQ(lines, 1);

    press("Canvas/CompletePanel/Restart");
    run(0.2);
    press("Canvas/IntsPanel/Close");
    run(0.5);
    // Failing the restarted mission at once shows that the two kills, the shot and the cash of the
    // first try are gone.
    flags.PD = true;
    run(2.5);
    ASSERT_TRUE(shown("Canvas/FailPanel/Stats"));
    EXPECT_FALSE(shown("Canvas/FailPanel/WaveStats")) << "a mission reaches no wave";
    const float gap = gap_to_buttons("Canvas/FailPanel/Stats");
    EXPECT_GT(gap, 0.0f);
    EXPECT_LT(gap, 30.0f) << "the buttons close up under the stats";
    EXPECT_EQ(value("Canvas/FailPanel/Stats/Kills"), "0");
    // Without a shot there is no ratio to show, so the row holds words and not 0%.
    EXPECT_EQ(value("Canvas/FailPanel/Stats/Accuracy"), "no shots fired");
    EXPECT_EQ(value("Canvas/FailPanel/Stats/Cash"), "+0");
}

TEST_F(EndStats, TheWaveModesFailurePanelShowsTheWaveReachedAndTheBestOfAllRuns) {
    struct Case {
        const char* name;
        // Empty means that the key is absent from the store, which is not the same as a stored 0.
        std::optional<int> stored;  // "BestWave" before the run
        int reached;
        const char* best_shown;
        int stored_after;
    };
    // Only a wave above the stored one is a new best: 3 against 3 shows a plain "3", 5 against 3
    // shows "5 (new best)" and replaces it.
    const Case cases[] = {
        {"the first run", std::nullopt, 1, "1 (new best)", 1},
        {"short of the best", 3, 2, "3", 3},
        {"equal to the best", 3, 3, "3", 3},
        {"past the best", 3, 5, "5 (new best)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one engine and store, so the raised PD flag and the best wave of the
        // case before are cleared first.
        state::reset_flags();
        store->remove(state::keys::kBestWave);
        if (c.stored)
            store->set_int(state::keys::kBestWave, *c.stored);
        start_level(22);
        press("Canvas/WaveBrief/Close");
        run(0.5);
        // Sets the wave directly instead of playing up to it.
        waves().wave_Number = c.reached;
        flags.PD = true;
        run(2.5);
        ASSERT_TRUE(shown("Canvas/FailPanel/WaveStats"));
        EXPECT_EQ(value("Canvas/FailPanel/WaveStats/Wave"), std::to_string(c.reached));
        EXPECT_EQ(value("Canvas/FailPanel/WaveStats/BestWave"), c.best_shown);
        EXPECT_EQ(store->get_int(state::keys::kBestWave, 0), c.stored_after);
        const float gap = gap_to_buttons("Canvas/FailPanel/WaveStats");
        EXPECT_GT(gap, 0.0f);
        EXPECT_LT(gap, 30.0f) << "the buttons stand under the wave rows";
    }
}

// No failure panel appears on this way out, so the wave has to be stored by leaving itself.
TEST_F(EndStats, LeavingTheWaveModeThroughThePausePanelKeepsTheWaveItReached) {
    start_level(22);
    press("Canvas/WaveBrief/Close");
    run(0.5);
    waves().wave_Number = 4;
    press("Canvas/Controls/Pause");
    press("Canvas/PausePanel/Home");
    run(0.1);
    EXPECT_EQ(game->scene_name(), "UIScene");
    // The store began empty and a missing key reads as 0, so a 4 can only have been written during
    // this run.
    EXPECT_EQ(store->get_int(state::keys::kBestWave, 0), 4);
}

}  // namespace
}  // namespace kw::app

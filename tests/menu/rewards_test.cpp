/*
 * Drives the menu's daily reward panel and timed gift by clicks, and compares what the player
 * reads with the balances in the store. SetUp stores 1000 cash and 3 gold, then open_rewards gives
 * the engine a small calendar and opens the panel, so a test starts one click away from a claim.
 * next_run builds a new engine over the same saved progress, which shows whether a claim outlives
 * its run. A test reaches the next day by moving clock_now forward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "menu_scene.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;
using testing::MenuScene;

// Ends in a slash so that a test can append the name of a child, as in "Popup/Text".
const std::string kDaily = std::string(testing::kPanels) + "DailyReward/";

class MenuRewards : public MenuScene {
protected:
    void SetUp() override {
        store().set_int(keys::kTotalScore, 1000);
        store().set_int(keys::kTotalGold, 3);
        open_rewards();
    }
    // The daily reward panel of the menu, with the test's calendar.
    void open_rewards() {
        // Day 1 pays 250 and day 2 pays 0, so two claims cover a reward with an amount and one
        // without. The single gift has a wait of five minutes, which the "5:00" texts below come
        // from.
        sdk::rewards_package(*game).configure(
            {{{"Cash", 250, "cash_pile"}, {"Lucky medal", 0, "medal"}},
             {{"Gift box", 40, "gift"}},
             std::chrono::minutes(5)});
        open_menu();
        click(std::string(testing::kPanels) + "TopBar/DailyReward");
    }
    // The new engine needs the test's calendar again, but the balances are not set back: a second
    // payment of day 1 would show as 1500 cash instead of 1250.
    void next_run() {
        make_engine();
        open_rewards();
    }
    void claim_today() { click(kDaily + "Claim"); }
    std::string popup_text() { return text(kDaily + "Popup/Text"); }
};

TEST_F(MenuRewards, ADailyRewardOfCashShowsItsAmountAndUnitAndCreditsTheCash) {
    EXPECT_EQ(text(kDaily + "Status"), "Day 1: 250 Cash");
    claim_today();
    EXPECT_TRUE(shown(kDaily + "Popup"));
    EXPECT_EQ(popup_text(), "You got 250 Cash!");
    EXPECT_EQ(object(kDaily + "Popup/Picture").get_component<engine::Image>()->sprite, "cash_pile");
    EXPECT_EQ(store().get_int(keys::kTotalScore), 1250);
    EXPECT_EQ(store().get_int(keys::kTotalGold), 3);
    game->frame(kStep);
    EXPECT_EQ(text(kDaily + "Status"), "Come back tomorrow");
    EXPECT_FALSE(selectable(kDaily + "Claim"));
}

// A folder in place of the state file's temporary file makes every save of it fail. The claim
// is in the store with its credit all the same, so no later run pays the day again.
TEST_F(MenuRewards, AClaimWhoseStateFileCannotBeWrittenPaysOnceOverSeveralRuns) {
    std::filesystem::create_directories(save.parent_path() / "rewards.json.tmp");
    // One capture spans the three runs, so the count below adds one failed save from the claim and
    // one from each of the two restarts.
    engine::LogCapture log;
    claim_today();
    for (int run = 1; run < 3; ++run) {
        next_run();
        claim_today();
    }
    EXPECT_EQ(store().get_int(keys::kTotalScore), 1250);
    EXPECT_EQ(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const std::string& l) { return l.starts_with("rewards: Cannot save"); }),
        3)
        << "the claim, then each start that finds the file behind the store";
}

// While another process holds the store's write lock the claim cannot be recorded: it pays
// nothing, says so, and today's reward is still there to claim.
TEST_F(MenuRewards, AClaimTheStoreRefusesPaysNothingAndSaysSo) {
    engine::LogCapture log;
    // The click happens inside the transaction of a second ProgressStore on the same file, so the
    // lock is held for the whole claim. It is released when the transaction returns, before the
    // next run claims again.
    engine::ProgressStore(save).transaction([&](engine::StoreTransaction&) { claim_today(); });
    EXPECT_EQ(log.count("rewards: cannot record the claim of day 1 (database is locked); nothing "
                        "is claimed or paid"),
              1);
    EXPECT_EQ(text("Canvas/Notice"),
              "Could not save today's reward: nothing was paid, try again later");
    EXPECT_TRUE(shown("Canvas/Notice"));
    EXPECT_FALSE(shown(kDaily + "Popup"));
    EXPECT_EQ(store().get_int(keys::kTotalScore), 1000);
    next_run();
    EXPECT_EQ(text(kDaily + "Status"), "Day 1: 250 Cash");
    claim_today();
    EXPECT_EQ(store().get_int(keys::kTotalScore), 1250);
}

TEST_F(MenuRewards, ADailyRewardOfNothingShowsItsUnitAndLeavesTheBalances) {
    claim_today();
    // The second claim needs a new day, and the frame lets the panel notice it. The popup of day 1
    // is closed first, so the text read afterwards belongs to day 2. Cash ends at 1000 + 250 + 0 =
    // 1250.
    clock_now += std::chrono::hours(24);
    game->frame(kStep);
    click(kDaily + "Popup/Ok");
    EXPECT_FALSE(shown(kDaily + "Popup"));
    claim_today();
    EXPECT_EQ(popup_text(), "You got Lucky medal!");
    EXPECT_EQ(store().get_int(keys::kTotalScore), 1250);
    EXPECT_EQ(store().get_int(keys::kTotalGold), 3);
}

TEST_F(MenuRewards, TheDailyRewardPanelClosesItself) {
    click(kDaily + "Close");
    EXPECT_FALSE(panel_shown(14));
}

TEST_F(MenuRewards, AClaimedTimedRewardPaysNothingAndSaysWhenTheNextComes) {
    engine::LogCapture log;
    click(std::string(testing::kPanels) + "TopBar/Gift");
    // The whole log is compared, so any further line written during the click fails the test. The
    // gift's 40 appears here only: the cash stays at 1000.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Gift box", "40"}));
    EXPECT_EQ(store().get_int(keys::kTotalScore), 1000);
    EXPECT_EQ(store().get_int(keys::kTotalGold), 3);
    EXPECT_TRUE(shown("Canvas/Notice"));
    EXPECT_EQ(text("Canvas/Notice"), "Gift opened: the next gift comes in 5:00");
    game->frame(kStep);
    EXPECT_EQ(text(std::string(testing::kPanels) + "TopBar/Gift"), "Gift in 5:00");
    EXPECT_FALSE(selectable(std::string(testing::kPanels) + "TopBar/Gift"));
}

TEST_F(MenuRewards, TheDailyListenerLogsTheClaimedReward) {
    // Opened after SetUp, so lines logged while the menu was opening are not counted.
    engine::LogCapture log;
    claim_today();
    EXPECT_EQ(log.count("Cash"), 1);
    EXPECT_EQ(log.count("250"), 1);
}

}  // namespace
}  // namespace kw::menu

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>

#include "app/game_setup.hpp"
#include "killed_child.hpp"
#include "menu/reward_views.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/sdk/rewards_package.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;
using namespace std::chrono_literals;

constexpr std::int64_t kStartingCash = 1000;
constexpr int kDays = 6;  // fewer than the calendar's seven, so the count of claims never wraps
const auto kFirstDay = std::chrono::system_clock::from_time_t(1766491200);  // a noon

// The child claims the daily reward of one day after the other on the menu's daily reward panel,
// as its button does, and sends the number of claims done down the pipe after each. With
// `die_after` it kills itself right after that claim returns, before the frame that raises the
// claim event. It never returns.
[[noreturn]] void claim_every_day(const std::filesystem::path& save, int ack, int die_after) {
    try {
        state::reset_flags();
        auto game = app::make_engine(1, save);
        auto now = kFirstDay;
        sdk::rewards_package(*game).set_clock([&now] { return now; });
        game->load_scene_now("UIScene");
        game->frame(1.0f / 60.0f);
        game->input().click_ui("Canvas/Panels/TopBar/DailyReward");
        game->frame(1.0f / 60.0f);
        auto* view =
            game->find_path("Canvas/Panels/DailyReward")->get_component<DailyRewardsView>();
        for (std::int32_t done = 1; done <= kDays; ++done) {
            view->Claim();
            if (done == die_after)
                ::kill(::getpid(), SIGKILL);
            game->frame(1.0f / 60.0f);
            if (write(ack, &done, sizeof done) != sizeof done)
                _exit(2);
            now += 24h;
        }
        _exit(0);
    } catch (...) {
        _exit(1);
    }
}

// Killed at random moments of a week of claims, some of them right between a claim and the
// frame after it: whatever the moment, the next start counts exactly the claims that were paid.
TEST(RewardClaimCrash, AKillNeverSeparatesTheClaimFromItsCredit) {
    std::mt19937 random(20270102);
    const auto calendar = sdk::RewardsPackage::default_config().daily;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const auto dir = std::filesystem::path(::testing::TempDir()) /
                         ("kw_claim_crash_" + std::to_string(round));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto save = dir / "progress.db";
        engine::ProgressStore(save).set_int(keys::kTotalScore, kStartingCash);

        const int die_after =
            round % 2 == 0 ? std::uniform_int_distribution<int>(1, kDays)(random) : 0;
        // After a random number of claims, a random moment into the next (a claim writes the
        // store and the state file, a millisecond or so).
        const std::int32_t after =
            std::uniform_int_distribution<std::int32_t>(0, kDays - 1)(random);
        const auto child = testing::run_and_kill(
            [&](int ack) { claim_every_day(save, ack, die_after); }, after,
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ASSERT_TRUE(child.clean) << "child ended with status " << child.status;

        state::reset_flags();
        auto game = app::make_engine(1, save);
        const int claimed = sdk::rewards_package(*game).state().next_daily;
        std::int64_t paid = 0;
        for (int day = 0; day < claimed; ++day)
            paid += calendar[static_cast<std::size_t>(day)].reward;
        EXPECT_GE(claimed, child.acked);
        EXPECT_EQ(engine::progress_store(*game).get_int(keys::kTotalScore), kStartingCash + paid)
            << claimed << " claims";
        state::reset_flags();
    }
}

}  // namespace
}  // namespace kw::menu

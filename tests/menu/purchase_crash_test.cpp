#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>

#include "app/game_setup.hpp"
#include "killed_child.hpp"
#include "menu/armoury_catalogue.hpp"
#include "menu/ui_manager.hpp"
#include "menu_scene.hpp"
#include "platform/engine/store/progress_store.hpp"
#include "state/keys.hpp"

namespace kw::menu {
namespace {

namespace keys = state::keys;

constexpr std::int64_t kStartingCash = 1'000'000;

// The child runs the menu and leaves through _exit, so gtest's state in the copied process is
// never touched. It buys every weapon with cash, one after the other, and sends the number of
// purchases done down the pipe after each.
[[noreturn]] void buy_everything(const std::filesystem::path& save, int ack) {
    try {
        auto game = app::make_engine(1, save);
        game->load_scene_now("UIScene");
        game->frame(1.0f / 60.0f);
        UIManager* manager = game->find_path("Menu")->get_component<UIManager>();
        std::int32_t done = 0;
        for (const ArmouryWeapon& w : armoury_catalogue()) {
            if (w.unlock_key.empty())
                continue;
            if (w.family == Family::smg)
                manager->SMGUnlock(std::string(w.cash_arg));
            else
                manager->SniperUnlock(std::string(w.cash_arg));
            ++done;
            if (write(ack, &done, sizeof done) != sizeof done)
                _exit(2);
        }
        _exit(0);
    } catch (...) {
        _exit(1);
    }
}

// Killed at random moments of a run of purchases: whatever the moment, each weapon is bought
// with its price paid or not bought with nothing paid.
TEST(PurchaseCrash, AKillNeverSeparatesTheDebitFromTheUnlock) {
    std::mt19937 random(20261223);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const auto dir = std::filesystem::path(::testing::TempDir()) /
                         ("kw_purchase_crash_" + std::to_string(round));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto save = dir / "progress.db";
        engine::ProgressStore(save).set_int(keys::kTotalScore, kStartingCash);

        // After a random number of finished purchases, a random moment into the next (one
        // purchase takes about 0.1 ms).
        const std::int32_t after = std::uniform_int_distribution<std::int32_t>(0, 5)(random);
        const auto child = testing::run_and_kill(
            [&](int ack) { buy_everything(save, ack); }, after,
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 250)(random)));
        ASSERT_TRUE(child.clean) << "child ended with status " << child.status;
        const std::int32_t acked = child.acked;

        engine::ProgressStore store(save);
        std::int64_t paid = 0;
        int bought = 0;
        for (const ArmouryWeapon& w : armoury_catalogue()) {
            if (w.unlock_key.empty())
                continue;
            const auto unlock = store.get_int(w.unlock_key);
            ASSERT_TRUE(unlock == 0 || unlock == 2) << w.unlock_key << " = " << unlock;
            if (unlock == 2) {
                paid += w.cash_price;
                ++bought;
            }
        }
        EXPECT_GE(bought, acked);
        EXPECT_EQ(store.get_int(keys::kTotalScore), kStartingCash - paid);
    }
}

}  // namespace
}  // namespace kw::menu

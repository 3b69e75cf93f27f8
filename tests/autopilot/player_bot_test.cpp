#include <gtest/gtest.h>

#include <filesystem>

#include "autopilot/autopilot.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/store/store_system.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "state/flags.hpp"
#include "state/keys.hpp"
#include "yard.hpp"

namespace kw::autopilot {
namespace {

// The bot in the autoplay yard, past the briefing with its rifle up; the test changes what the
// heads-up display and the gun show and watches what the bot does about it.
class BotInTheYard : public ::testing::Test {
protected:
    BotInTheYard() : game(testing::load_yard()) {
        run(3.4);
        player = framework::player_rig(*game).body()->get_component<framework::FPSPlayer>();
    }
    ~BotInTheYard() override { state::reset_flags(); }

    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            bot.before_frame(*game);
            game->frame(1.0f / 60.0f);
            bot.after_frame(*game);
        }
    }
    std::int64_t kits() { return engine::progress_store(*game).get_int(state::keys::kMedic); }

    std::unique_ptr<engine::Engine> game;
    Autopilot bot{1, false};
    framework::FPSPlayer* player = nullptr;
};

TEST_F(BotInTheYard, AHurtBotUsesAKitOnlyWhenTheDisplayShowsOne) {
    ASSERT_FALSE(game->find_path("Canvas/IntsPanel")->active_in_hierarchy()) << "briefing read";
    engine::LogCapture log;
    player->hit_points = 25.0f;
    run(1.0);
    EXPECT_EQ(log.count("na na"), 0) << "no kit shown, no press";
    EXPECT_LE(player->hit_points, 25.0f);

    engine::progress_store(*game).set_int(state::keys::kMedic, 2);
    run(1.0);
    // Back to 100 by the kit, less what the soldiers hit since.
    EXPECT_GT(player->hit_points, 75.0f);
    EXPECT_EQ(kits(), 1);
    run(1.0);
    EXPECT_EQ(kits(), 1) << "one kit is enough";
}

TEST_F(BotInTheYard, AnEmptyClipIsReloadedFromTheReserve) {
    framework::WeaponBehavior* gun = player->current_weapon.get();
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->can_zoom && gun->zoom_fov <= 20.0f) << "the scoped rifle is up";
    gun->bullets_left = 0;
    const int reserve = gun->ammo;
    run(gun->reload_time + 1.0);
    EXPECT_LE(gun->ammo, reserve - gun->bullets_per_clip) << "a whole clip was loaded";
}

}  // namespace
}  // namespace kw::autopilot

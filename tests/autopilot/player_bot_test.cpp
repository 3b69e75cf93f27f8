#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "autopilot/autopilot.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/render/camera.hpp"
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

// Shot from behind, the bot turns to face where the hurt arrow points, whoever it was on.
TEST_F(BotInTheYard, AHitFromBehindTurnsTheBotToFaceTheShooter) {
    const engine::Transform& eye = game->find_object_of_type<engine::Camera>()->transform();
    glm::vec3 behind = -eye.forward();
    behind.y = 0.0f;
    const glm::vec3 from = eye.position() + glm::normalize(behind) * 25.0f;
    player->apply_damage(1.0f, from);
    float closest = 180.0f;
    for (int i = 0; i < 90; ++i) {
        run(1.0 / 60.0);
        glm::vec3 facing = eye.forward();
        facing.y = 0.0f;
        glm::vec3 toward = from - eye.position();
        toward.y = 0.0f;
        closest = std::min(closest, engine::angle_between(facing, toward));
    }
    EXPECT_LT(closest, 20.0f) << "faced the shooter within 1.5 s";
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

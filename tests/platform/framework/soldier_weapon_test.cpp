/*
 * Checks how a soldier's gun fires bursts, spends and reloads its clip, and harms whoever stands
 * in its line of fire. The fixture puts shooter and player on the z axis with no spread, so a hit
 * takes a known amount off 100 points. The tests call fire() and then step the scene's clock,
 * since the later shots of a burst and the reload take time.
 */
#include <gtest/gtest.h>

#include "combat_fixtures.hpp"
#include "platform/framework/soldier_weapon.hpp"

namespace kw::framework::testing {
namespace {

class SoldierWeapon : public CombatScene {
protected:
    void SetUp() override {
        target = &player({0, 0, 10});
        shooter = &soldier("Shooter", {0, 0, 0});
        shooter->eye = 1.5f;  // inside its own capsule: the cast reports it first
        shooter->last_visible = {0, 1.5f, 10};
        gun = &shooter->game_object().add_component<framework::SoldierWeapon>();
        gun->spread = 0.0f;
        gun->damage = 10;
        gun->burst_shots = 3;
        gun->burst_interval = 0.1f;
        gun->fire_rate = 1.0f;
        run(1);
    }

    FPSPlayer* target = nullptr;
    TestSoldier* shooter = nullptr;
    framework::SoldierWeapon* gun = nullptr;
};

TEST_F(SoldierWeapon, BurstDamagesThePlayerAndCallsWithinTheFireRateDoNothing) {
    gun->fire();
    EXPECT_EQ(target->hit_points, 90.0f) << "the first shot leaves at once";
    EXPECT_EQ(target->hurt_count, 1);
    EXPECT_TRUE(target->hurt_from_known);
    EXPECT_EQ(target->hurt_from, glm::vec3(0, 1.5f, 0)) << "the shooter's eye";
    run_for(0.5f);
    EXPECT_EQ(target->hit_points, 70.0f);
    EXPECT_EQ(target->hurt_count, 3);
    // Only 0.5 s after the first burst, inside the 1 s fire rate, so this call is lost. The one at
    // about 1.1 s lands three more hits, 70 down to 40.
    gun->fire();
    run_for(0.3f);
    EXPECT_EQ(target->hit_points, 70.0f);
    run_for(0.3f);
    gun->fire();
    run_for(0.5f);
    EXPECT_EQ(target->hit_points, 40.0f);
}

TEST_F(SoldierWeapon, EmptyClipReloadsAndFiresNothingMeanwhile) {
    gun->bullets_per_clip = 4;
    gun->bullets_left = 4;
    gun->reload_time = 2.0f;
    gun->fire_rate = 0.0f;
    gun->fire();
    run_for(0.5f);
    gun->fire();  // one bullet left for this burst
    run_for(0.5f);
    EXPECT_EQ(target->hit_points, 60.0f);
    EXPECT_TRUE(gun->reloading());
    gun->fire();
    // Halfway through the 2 s reload the points still stand at 60: three shots of the first burst
    // and the one bullet left, 100 - 30 - 10.
    run_for(1.0f);
    EXPECT_EQ(target->hit_points, 60.0f);
    run_for(1.2f);
    EXPECT_FALSE(gun->reloading());
    EXPECT_EQ(gun->bullets_left, 4);
    gun->fire();
    EXPECT_EQ(target->hit_points, 50.0f);
}

TEST_F(SoldierWeapon, WallBetweenStopsTheBullet) {
    box("Wall", {0, 1.5f, 5}, {4, 4, 0.5f});
    run(1);
    gun->fire();
    run_for(0.5f);
    EXPECT_EQ(target->hit_points, 100.0f);
}

TEST_F(SoldierWeapon, TargetSoldierTakesDamageNotFromThePlayer) {
    target->game_object().set_active(false);
    TestSoldier& opponent = soldier("Enemy", {0, 0, 8}, 1);
    shooter->target_link = &opponent;
    shooter->last_visible = {0, 1.0f, 8};
    run(1);
    gun->burst_shots = 1;
    gun->damage = 80;
    gun->fire();
    EXPECT_EQ(damage_of(opponent).hit_points, 20.0f);
    // With the earlier fire rate of 1 s, the second shot would come too soon and be ignored.
    gun->fire_rate = 0.0f;
    run(1);
    gun->fire();
    EXPECT_TRUE(opponent.damaged);
    EXPECT_FALSE(opponent.player_attacked);
}

}  // namespace
}  // namespace kw::framework::testing

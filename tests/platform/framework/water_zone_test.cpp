/*
 * Walks the player through a trigger volume and checks that swimming and the inventory's water
 * colour switch on at entry and off at exit. A crate with a rigid body lies in the same volume
 * from the start, to show that other bodies set off neither.
 */
#include <gtest/gtest.h>

#include "framework_fixtures.hpp"
#include "platform/framework/water_zone.hpp"

namespace kw::framework::test {
namespace {

TEST_F(PlayerScene, WaterZoneSwimsThePlayerAndTintsTheMuzzleFlashWhileInside) {
    floor();
    engine::BoxCollider& pool = box("Pool", {0, 1, 5}, {6, 2, 4});  // z from 3 to 7
    pool.is_trigger = true;
    auto& zone = pool.game_object().add_component<WaterZone>();
    make_player();
    auto& inventory = engine.create_object("Weapons").add_component<TestInventory>();
    // Something else wading in changes nothing.
    engine.create_object("Crate").add_component<engine::SphereCollider>();
    engine.find("Crate")->add_component<engine::Rigidbody>();
    engine.find("Crate")->transform().set_position({2, 1, 5});  // beside the path
    run(10);
    EXPECT_FALSE(walker->swimming);
    // A colour of -1 means that nothing has written it yet, whereas leaving the water writes zero.
    EXPECT_EQ(inventory.water_color, glm::vec4(-1.0f));

    engine.input().press(engine::Key::W);
    // The loop stops on the frame that changes the state, and the cap keeps a failure from running
    // forever.
    for (int i = 0; i < 120 && !walker->swimming; ++i)
        run(1);
    EXPECT_TRUE(walker->swimming);
    EXPECT_EQ(inventory.water_color, zone.muzzle_flash_color);

    for (int i = 0; i < 240 && walker->swimming; ++i)
        run(1);
    EXPECT_FALSE(walker->swimming);
    EXPECT_GT(position().z, 7.0f);
    EXPECT_EQ(inventory.water_color, glm::vec4(0.0f));
}

}  // namespace
}  // namespace kw::framework::test

/*
 * Checks that the lookup functions for the player's body, main camera and weapon inventory return
 * objects that still fit the scene. Each step changes the scene through destruction, activation or
 * a tag and asks again, so a result kept from an earlier call would show if it were stale.
 */
#include "platform/framework/player_lookup.hpp"

#include <gtest/gtest.h>

#include "platform/engine/core/engine.hpp"

namespace kw::framework::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The lookups keep what they found; what they keep must follow the scene.
TEST(PlayerLookup, KeptResultsGiveWayWhenTheirObjectGoesIsDeactivatedOrRetagged) {
    engine::Engine engine;
    engine::GameObject& first = engine.create_object("FPS Player");
    engine::GameObject& camera = engine.create_object("Main Camera");
    camera.set_tag("MainCamera");
    EXPECT_EQ(find_player_body(engine), &first);
    EXPECT_EQ(find_main_camera(engine), &camera);

    // A second object with the same name does not displace the one already found while that one is
    // valid.
    engine::GameObject& second = engine.create_object("FPS Player");
    EXPECT_EQ(find_player_body(engine), &first);
    engine.destroy(first);
    engine.frame(kFrame);
    EXPECT_EQ(find_player_body(engine), &second);
    second.set_active(false);
    EXPECT_EQ(find_player_body(engine), nullptr);
    // A null answer is not kept either: the reactivated object is found again.
    second.set_active(true);
    EXPECT_EQ(find_player_body(engine), &second);

    camera.set_tag("Untagged");
    EXPECT_EQ(find_main_camera(engine), nullptr);
    EXPECT_EQ(find_weapon_inventory(engine), nullptr);
}

TEST(PlayerLookup, ASecondEngineGetsItsOwnObjects) {
    engine::Engine one;
    engine::Engine two;
    engine::GameObject& in_one = one.create_object("FPS Player");
    engine::GameObject& in_two = two.create_object("FPS Player");
    EXPECT_EQ(find_player_body(one), &in_one);
    EXPECT_EQ(find_player_body(two), &in_two);
    // Asking the first engine again after the second shows that one engine's answer does not
    // overwrite the other's.
    EXPECT_EQ(find_player_body(one), &in_one);
}

}  // namespace
}  // namespace kw::framework::test

/*
 * Checks that PlayerRig's remembered lookups stay true to the scene. Each test builds bare engines
 * without the player fixture and compares body() and camera() with the objects it created.
 */
#include "platform/framework/player_rig.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/core/engine.hpp"

namespace kw::framework::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The engine takes ownership of the rig, so the reference must not outlive the engine.
PlayerRig& add_rig(engine::Engine& engine) {
    return engine.add_system(std::make_unique<PlayerRig>(engine));
}

// The view keeps what it found; what it keeps must follow the scene.
TEST(PlayerRig, KeptResultsGiveWayWhenTheirObjectGoesIsDeactivatedOrRetagged) {
    engine::Engine engine;
    PlayerRig& rig = add_rig(engine);
    engine::GameObject& first = engine.create_object("FPS Player");
    engine::GameObject& camera = engine.create_object("Main Camera");
    camera.set_tag("MainCamera");
    EXPECT_EQ(rig.body(), &first);
    EXPECT_EQ(rig.camera(), &camera);

    engine::GameObject& second = engine.create_object("FPS Player");
    // A later object with the same name does not displace the one already found.
    EXPECT_EQ(rig.body(), &first);
    engine.destroy(first);
    // The frame lets the destruction take effect before the lookup is repeated.
    engine.frame(kFrame);
    EXPECT_EQ(rig.body(), &second);
    second.set_active(false);
    EXPECT_EQ(rig.body(), nullptr);
    second.set_active(true);
    EXPECT_EQ(rig.body(), &second);

    camera.set_tag("Untagged");
    EXPECT_EQ(rig.camera(), nullptr);
    EXPECT_EQ(rig.inventory(), nullptr);
}

TEST(PlayerRig, ASecondEngineGetsItsOwnObjects) {
    engine::Engine one;
    engine::Engine two;
    add_rig(one);
    add_rig(two);
    engine::GameObject& in_one = one.create_object("FPS Player");
    engine::GameObject& in_two = two.create_object("FPS Player");
    EXPECT_EQ(player_rig(one).body(), &in_one);
    EXPECT_EQ(player_rig(two).body(), &in_two);
    // Asking the first engine again after the second would expose a result shared between engines.
    EXPECT_EQ(player_rig(one).body(), &in_one);
}

}  // namespace
}  // namespace kw::framework::test

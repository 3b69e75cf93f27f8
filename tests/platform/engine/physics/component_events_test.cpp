/*
 * Follows contact events from the physics world to the components of the objects involved.
 * Recorder components note each callback, and the tests run fixed steps and then compare what the
 * two sides were told. Triggers are entered by a controller that a small script moves, while
 * collisions come from rigid bodies falling onto the floor. The number of steps matters, since it
 * decides how far the walker or the falling body has come.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_scene.hpp"

namespace kw::engine::test {
namespace {

using ::testing::IsEmpty;

// A player capsule walking along +Z through a trigger box at z = 5, moved by its controller each
// fixed step as a movement script would.
class TriggerWalk : public PhysicsScene {
protected:
    class Walker : public Component {
    protected:
        void fixed_update() override {
            // The controller may be gone: one test has it destroyed on entering the zone while
            // this component goes on updating.
            if (auto* body = get_component<CharacterController>())
                body->move({0, -0.05f, 0.1f});
        }
    };

    void SetUp() override {
        floor();
        BoxCollider& zone = box("Zone", {0, 1, 5}, {4, 2, 2});
        zone.is_trigger = true;
        zone.game_object().set_tag("Respawn");
        zone_log = &zone.game_object().add_component<Recorder>();

        GameObject& player = engine.create_object("Player");
        player.set_tag("Player");
        player.add_component<CharacterController>();
        player_log = &player.add_component<Recorder>();
        player.add_component<Walker>();
    }

    Recorder* zone_log = nullptr;
    Recorder* player_log = nullptr;
};

TEST_F(TriggerWalk, EnterAndExitReachBothObjectsEachToldTheOthersTag) {
    // After 40 steps the capsule's axis is at z = 4. With its 0.5 m radius it touched the zone's
    // face at z = 4 when the axis was at 3.5.
    run(40);  // 0.8 m per 8 steps: inside the zone by now
    // Fatal if it fails, because the entries are indexed next.
    ASSERT_EQ(zone_log->count("enter"), 1);
    EXPECT_EQ(zone_log->entries[0].other, "Player");
    EXPECT_EQ(zone_log->entries[0].tag, "Player");
    ASSERT_EQ(player_log->count("enter"), 1);
    EXPECT_EQ(player_log->entries[0].tag, "Respawn");
    EXPECT_EQ(zone_log->count("exit"), 0);

    // At 100 steps in all the axis is at z = 10, well past the 6.5 where the capsule leaves the
    // zone.
    run(60);
    EXPECT_EQ(zone_log->count("enter"), 1);
    EXPECT_EQ(zone_log->count("exit"), 1);
    EXPECT_EQ(player_log->count("exit"), 1);
    EXPECT_EQ(player_log->count("collision"), 0) << "the floor is not a contact of a controller";
}

TEST_F(TriggerWalk, ColliderDestroyedByAnEarlierCallbackIsNotReportedAndDisabledOnesHearNothing) {
    // The zone's recorder hears of the entry first and destroys the player's controller, so the
    // player must not be told about a collider that no longer exists.
    zone_log->destroy_other_on_enter = true;
    // A second recorder on the same object, switched off, shows that being disabled silences one
    // component and not the whole object.
    auto& muted = zone_log->game_object().add_component<Recorder>();
    muted.set_enabled(false);
    run(100);
    EXPECT_EQ(zone_log->count("enter"), 1);
    EXPECT_THAT(muted.entries, IsEmpty());
    EXPECT_THAT(player_log->entries, IsEmpty()) << "its controller went before its turn";
    EXPECT_EQ(player_log->get_component<CharacterController>(), nullptr);
}

TEST_F(PhysicsScene, FallingBodyHittingTheGroundTellsBothSidesOnce) {
    BoxCollider& ground = floor();
    auto& ground_log = ground.game_object().add_component<Recorder>();
    SphereCollider& ball = make<SphereCollider>("Ball", {0, 2, 0});
    ball.game_object().add_component<Rigidbody>();
    auto& ball_log = ball.game_object().add_component<Recorder>();

    run(100);
    ASSERT_EQ(ball_log.count("collision"), 1);
    ASSERT_EQ(ground_log.count("collision"), 1);
    const Recorder::Entry& b = ball_log.entries[0];
    const Recorder::Entry& g = ground_log.entries[0];
    EXPECT_EQ(b.other, "Floor");
    EXPECT_EQ(g.other, "Ball");
    // Each side gets the normal pointing towards itself, so the two are opposite, while the impact
    // speed is the same for both.
    EXPECT_GT(b.normal.y, 0.99f) << "from the ground towards the ball";
    EXPECT_LT(g.normal.y, -0.99f);
    EXPECT_GT(b.speed, 0.0f);
    EXPECT_FLOAT_EQ(g.speed, b.speed);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsScene, ContactOfAChildColliderAlsoReachesTheRigidBodysObject) {
    floor();
    GameObject& crate = engine.create_object("Crate");
    crate.transform().set_position({0, 3, 0});
    crate.add_component<Rigidbody>();
    auto& crate_log = crate.add_component<Recorder>();
    // The collider sits on the child and the rigid body on the parent. The contact must reach both
    // objects, once each.
    GameObject& shell = engine.create_object("Shell", &crate);
    shell.add_component<BoxCollider>();
    auto& shell_log = shell.add_component<Recorder>();

    run(100);
    EXPECT_EQ(crate_log.count("collision"), 1);
    EXPECT_EQ(shell_log.count("collision"), 1);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the parent carries the body";
    // The fall moves the parent; the child just goes along, so its local position stays at zero.
    EXPECT_NEAR(shell.transform().local_position().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace kw::engine::test

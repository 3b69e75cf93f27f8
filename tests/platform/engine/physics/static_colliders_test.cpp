#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_scene.hpp"
#include "platform/engine/core/math.hpp"

namespace kw::engine::test {
namespace {

using ::testing::ElementsAre;

// Static colliders are left alone while nothing changes them; every kind of change must still
// reach the queries of the next frame.
TEST_F(PhysicsScene, StaticCollidersFollowEveryChangeByCodeThoughUnchangedOnesAreSkipped) {
    GameObject& street = engine.create_object("Street");
    GameObject& wall_object = engine.create_object("Wall", &street);
    wall_object.transform().set_local_position({0, 1, 10});
    auto& wall = wall_object.add_component<BoxCollider>();
    wall.size = {2, 2, 1};
    run(2);
    auto blocker = [&](glm::vec3 from) {
        const auto hit = physics->linecast(from, from + glm::vec3(0, 0, 30));
        return hit ? hit->game_object->name() : std::string("clear");
    };
    EXPECT_EQ(blocker({0, 1, 0}), "Wall");

    street.transform().set_position({5, 0, 0});  // a parent moved: the wall goes with it
    run(1);
    EXPECT_EQ(blocker({0, 1, 0}), "clear");
    EXPECT_EQ(blocker({5, 1, 0}), "Wall");

    wall.size = {20, 2, 1};  // a field changed
    run(1);
    EXPECT_EQ(blocker({0, 1, 0}), "Wall");

    wall.is_trigger = true;
    run(1);
    EXPECT_EQ(blocker({5, 1, 0}), "clear");
    wall.is_trigger = false;
    wall_object.set_layer(7);
    run(1);
    EXPECT_EQ(physics->linecast({5, 1, 0}, {5, 1, 30}, layer_mask(7))->game_object->name(), "Wall");
    EXPECT_FALSE(physics->linecast({5, 1, 0}, {5, 1, 30}, layer_mask(0)).has_value());

    wall_object.add_component<Rigidbody>().use_gravity = true;  // no longer static: it falls
    run(60);
    EXPECT_LT(wall_object.transform().position().y, 0.5f);
}

// A static collider hears of moves through its transform: those right after it was enabled,
// those of a parent several levels up, a new parent, and its object's layer.
TEST_F(PhysicsScene, StaticCollidersHearOfMovesAnywhereUpTheirParentChain) {
    GameObject& city = engine.create_object("City");
    GameObject& block = engine.create_object("Block", &city);
    GameObject& wall_object = engine.create_object("Wall", &block);
    wall_object.transform().set_local_position({0, 1, 10});
    run(1);
    wall_object.add_component<BoxCollider>().size = {2, 2, 1};
    wall_object.transform().set_local_position({0, 1, 12});  // after its body was built
    auto distance = [&](glm::vec3 from) {
        const auto hit = physics->linecast(from, from + glm::vec3(0, 0, 30));
        return hit ? hit->distance : -1.0f;
    };
    run(1);
    EXPECT_FLOAT_EQ(distance({0, 1, 0}), 11.5f);

    city.transform().set_position({0, 0, 4});  // two levels up
    run(1);
    EXPECT_FLOAT_EQ(distance({0, 1, 0}), 15.5f);

    GameObject& square = engine.create_object("Square");
    square.transform().set_position({0, 0, -8});
    block.transform().set_parent(&square.transform(), false);
    run(1);
    EXPECT_FLOAT_EQ(distance({0, 1, 0}), 3.5f);

    // Two parents moved before a frame of several fixed steps.
    city.transform().set_position({0, 0, 0});
    square.transform().set_position({0, 0, 2});
    engine.frame(0.05f);
    EXPECT_FLOAT_EQ(distance({0, 1, 0}), 13.5f);

    wall_object.set_layer(5);
    run(1);
    EXPECT_FALSE(physics->linecast({0, 1, 0}, {0, 1, 30}, layer_mask(0)).has_value());
    EXPECT_TRUE(physics->linecast({0, 1, 0}, {0, 1, 30}, layer_mask(5)).has_value());
}

TEST_F(PhysicsScene, TheNearestHitSkipsAColliderThatIsGoingAway) {
    box("Near", {0, 1, 5}, {2, 2, 1});
    box("Far", {0, 1, 10}, {2, 2, 1});
    run(1);
    engine.destroy(*engine.find("Near"));
    const auto hit = physics->raycast({0, 1, 0}, kForward, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->game_object->name(), "Far");
    EXPECT_FLOAT_EQ(hit->distance, 9.5f);
}

}  // namespace
}  // namespace kw::engine::test

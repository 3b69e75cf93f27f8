#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "physics_scene.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/core/reflection.hpp"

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

// Each field that shapes a static body tells of its assignment, by code or by the scene reader:
// the next frame's queries see it, and only that collider is looked at again. Frames in which
// nothing was assigned look at none of the street's colliders.
TEST_F(PhysicsScene, AssignedColliderFieldsReachTheNextFrameAndNothingElseIsLookedAt) {
    struct Case {
        const char* what;
        std::function<Collider&(GameObject&)> add;
        std::function<void(Collider&)> assign;
        glm::vec3 from;  // of a line 30 m along +z; the collider stands 10 m ahead
        float before;    // distance to the hit, -1 when clear
        float after;
    };
    auto add_box = [](GameObject& o) -> Collider& { return o.add_component<BoxCollider>(); };
    auto add_sphere = [](GameObject& o) -> Collider& { return o.add_component<SphereCollider>(); };
    auto add_capsule = [](GameObject& o) -> Collider& {
        return o.add_component<CapsuleCollider>();
    };
    auto capsule = [](Collider& c) -> CapsuleCollider& { return static_cast<CapsuleCollider&>(c); };
    const std::vector<Case> cases = {
        {"center",
         add_box,
         [](Collider& c) {
             c.center = {0, 0, -3};
         },
         {0, 0, 0},
         9.5f,
         6.5f},
        {"sphere radius",
         add_sphere,
         [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2.0f; },
         {0, 0, 0},
         9.5f,
         8.0f},
        {"capsule radius",
         add_capsule,
         [&](Collider& c) { capsule(c).radius = 1.5f; },
         {0, 0, 0},
         9.5f,
         8.5f},
        {"capsule height",
         add_capsule,
         [&](Collider& c) { capsule(c).height = 4.0f; },
         {0, 1.4f, 0},
         -1.0f,
         9.5f},
        {"is_trigger",
         add_sphere,
         [](Collider& c) { c.is_trigger = true; },
         {0, 0, 0},
         9.5f,
         -1.0f},
        {"size through the scene reader",
         add_box,
         [&](Collider& c) {
             LoadContext ctx;
             ctx.engine = &engine;
             TypeRegistry::global()
                 .find("BoxCollider")
                 ->field("size")
                 ->read(c, nlohmann::json::array({4, 4, 4}), ctx);
         },
         {0, 0, 0},
         9.5f,
         8.0f},
    };
    for (int i = 0; i < 20; ++i)
        box("Street" + std::to_string(i), {5.0f + 2.0f * static_cast<float>(i), 0, 0}, {1, 1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& object = engine.create_object(c.what);
        object.transform().set_position({0, 0, 10});
        Collider& collider = c.add(object);
        auto distance = [&] {
            const auto hit = physics->linecast(c.from, c.from + glm::vec3(0, 0, 30));
            return hit ? hit->distance : -1.0f;
        };
        run(1);
        EXPECT_FLOAT_EQ(distance(), c.before);

        const std::uint64_t checked = physics->colliders_checked();
        run(3);
        EXPECT_EQ(physics->colliders_checked(), checked) << "nothing was assigned";

        c.assign(collider);
        run(1);
        EXPECT_FLOAT_EQ(distance(), c.after);
        EXPECT_EQ(physics->colliders_checked(), checked + 1);
        engine.destroy(object);
        run(1);
    }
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

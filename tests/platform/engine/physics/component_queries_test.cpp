/*
 * Asks the physics system for rays, lines, sphere casts, overlaps and collider lists, and checks
 * which objects are reported, in what order and at what distance. SceneQueries loads a range with
 * targets in a row along +z, and the tests derived from it look down that row. Other tests build
 * their own objects or load a scene of their own, including some that must be refused. Changes to
 * objects reach the queries with the next frame, whereas destroyed colliders vanish from them at
 * once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.hpp"
#include "platform/engine/core/scene_error.hpp"

namespace kw::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr glm::vec3 kForward{0, 0, 1};

class SceneQueries : public PhysicsScene {
protected:
    void SetUp() override {
        engine.load_scene_now(fixture("range.json"));
        // One frame puts the loaded colliders into the world, so that the first query can see
        // them.
        run(1);
    }
};

TEST_F(SceneQueries, RayThroughThreeCollidersReportsEachWithItsObjectDistanceAndBody) {
    const auto hits = physics->raycast_all({0, 1, 0}, kForward, 100.0f);
    ASSERT_THAT(names(hits), ElementsAre("Near", "Middle", "Far"));
    // The ray starts at z = 0 and runs along +z, so these numbers are both the distances and the z
    // of the points hit.
    const float expected[] = {4.5f, 9.5f, 14.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_NEAR(hits[i].distance, expected[i], 1e-3f) << hits[i].game_object->name();
        EXPECT_NEAR(hits[i].point.z, expected[i], 1e-3f);
        EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(&hits[i].collider->game_object(), hits[i].game_object);
    }
    // Near has no rigid body, so the hit carries a null pointer, which callers have to expect.
    EXPECT_EQ(hits[0].rigidbody, nullptr);
    EXPECT_EQ(hits[2].rigidbody, engine.find("Far")->get_component<Rigidbody>());

    const auto nearest = physics->raycast({0, 1, 0}, kForward, 100.0f);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(nearest->game_object->name(), "Near");
    // Triggers are left out unless the last argument asks for them; only then does Zone appear
    // behind the others.
    EXPECT_THAT(names(physics->raycast_all({0, 1, 0}, kForward, 100.0f, kAllLayers, true)),
                ElementsAre("Near", "Middle", "Far", "Zone"));
}

struct MaskCase {
    const char* label;
    std::uint32_t mask;
    // Names in the order of their distance, because the comparison is ordered.
    std::vector<std::string> expected;
};

class SceneLayerMasks : public SceneQueries, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(SceneLayerMasks, ExcludeCollidersOnLayersOutsideTheMask) {
    EXPECT_THAT(names(physics->raycast_all({0, 1, 0}, kForward, 100.0f, GetParam().mask)),
                ElementsAreArray(GetParam().expected));
}

// Near, Middle and Far are on layers 8, 9 and 10. Inverting the mask of layer 8 therefore leaves
// Middle and Far, and an empty mask matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Masks, SceneLayerMasks,
    ::testing::Values(MaskCase{"none", 0u, {}}, MaskCase{"one", layer_mask(9), {"Middle"}},
                      MaskCase{"two", layer_mask(8, 10), {"Near", "Far"}},
                      MaskCase{"all_but_one", ~layer_mask(8), {"Middle", "Far"}},
                      MaskCase{"default_only", layer_mask(0), {}}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(SceneQueries, LayerChangesAndMovesByCodeAreSeenFromTheNextFrame) {
    engine.find("Near")->set_layer(3);
    engine.find("Middle")->transform().set_position({5, 1, 10});
    // The frame carries the new layer and position over to the physics world. Middle is now 5 m to
    // the side, so the first ray misses it although its layer is in the mask.
    run(1);
    EXPECT_THAT(names(physics->raycast_all({0, 1, 0}, kForward, 100.0f, layer_mask(3, 9, 10))),
                ElementsAre("Near", "Far"));
    EXPECT_THAT(names(physics->raycast_all({5, 1, 0}, kForward, 100.0f)), ElementsAre("Middle"));
}

struct LineCase {
    const char* label;
    glm::vec3 from;
    glm::vec3 to;
    std::uint32_t mask;
    const char* blocker;  // nullptr: clear
};

class SceneLinecast : public SceneQueries, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SceneLinecast, ReportsTheFirstColliderBetweenTheTwoPoints) {
    const LineCase& c = GetParam();
    const auto hit = physics->linecast(c.from, c.to, c.mask);
    if (c.blocker == nullptr) {
        // The text after << is evaluated only when the check fails, that is when there is a hit,
        // so an empty result is not dereferenced.
        EXPECT_FALSE(hit.has_value()) << hit->game_object->name();
    } else {
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->game_object->name(), c.blocker);
    }
}

// From z = 12 the line back meets Middle before Near, so the order follows the line and not the
// scene. The short line ends at z = 4, half a metre before Near's face. A line between two equal
// points has no length and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Lines, SceneLinecast,
    ::testing::Values(LineCase{"blocked", {0, 1, 0}, {0, 1, 12}, kAllLayers, "Near"},
                      LineCase{"from_far_side", {0, 1, 12}, {0, 1, 0}, kAllLayers, "Middle"},
                      LineCase{"stops_short", {0, 1, 0}, {0, 1, 4}, kAllLayers, nullptr},
                      LineCase{"masked_out", {0, 1, 0}, {0, 1, 12}, layer_mask(10), nullptr},
                      LineCase{"over_the_top", {0, 3, 0}, {0, 3, 30}, kAllLayers, nullptr},
                      LineCase{"trigger_ignored", {0, 1, 18}, {0, 1, 22}, kAllLayers, nullptr},
                      LineCase{"same_point", {0, 1, 5}, {0, 1, 5}, kAllLayers, nullptr}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(SceneQueries, CollidersListsEnabledOnesWithTheirRolesAndStaticness) {
    // Disabling a collider takes it off the list and, after no further frame, out of ray casts as
    // well.
    engine.find("Middle")->get_component<SphereCollider>()->set_enabled(false);
    std::vector<std::string> listed;
    for (Collider* c : physics->colliders())
        listed.push_back(c->game_object().name());
    // Zone is listed although it is a trigger, so whoever uses the list must filter triggers for
    // themselves.
    EXPECT_THAT(listed, ElementsAre("Ground", "Near", "Far", "Zone"));

    EXPECT_EQ(engine.find("Ground")->get_component<Collider>()->navigation, NavRole::Walkable);
    EXPECT_EQ(engine.find("Near")->get_component<Collider>()->navigation, NavRole::Obstacle);
    EXPECT_TRUE(engine.find("Near")->get_component<Collider>()->is_static());
    // Far has a rigid body and is therefore not static, while Near has none.
    EXPECT_FALSE(engine.find("Far")->get_component<Collider>()->is_static());
    EXPECT_THAT(names(physics->raycast_all({0, 1, 0}, kForward, 100.0f)),
                ElementsAre("Near", "Far"));
}

TEST_F(SceneQueries, DestroyedColliderIsNotReportedFromTheMomentItIsDestroyed) {
    GameObject* middle = engine.find("Middle");
    Collider* near_box = engine.find("Near")->get_component<Collider>();
    // One call destroys a whole object and the other a single component. Both must be gone from
    // queries before the next frame has run.
    engine.destroy(*middle);
    engine.destroy(*near_box);
    EXPECT_THAT(names(physics->raycast_all({0, 1, 0}, kForward, 100.0f)), ElementsAre("Far"));
    EXPECT_THAT(physics->overlap_sphere({0, 1, 10}, 1.0f), IsEmpty());
    run(1);
    EXPECT_THAT(names(physics->raycast_all({0, 1, 0}, kForward, 100.0f)), ElementsAre("Far"));
    // Ground, Far and Zone remain.
    EXPECT_EQ(physics->colliders().size(), 3u);
}

struct BadFile {
    const char* file;
    const char* message;
};

class BadPhysicsScenes : public PhysicsScene, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPhysicsScenes, FailTheLoadNamingTheField) {
    try {
        engine.load_scene_now(fixture(GetParam().file));
        // Reached only if the load did not throw.
        FAIL() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().file));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    // A refused scene must leave nothing behind, neither objects nor bodies in the physics world.
    EXPECT_EQ(engine.object_count(), 0u);
    EXPECT_EQ(physics->world().body_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPhysicsScenes,
    ::testing::Values(BadFile{"bad_navigation.json", "navigation: expected \"None\""},
                      BadFile{"bad_gravity.json", "settings.physics: physics settings: gravity"},
                      BadFile{"bad_settings_key.json", "unknown key \"gravty\""}));

TEST_F(PhysicsScene, SceneGravityDrivesFallingBodies) {
    engine.load_scene_now(fixture("low_gravity.json"));
    // Fifty steps of 0.02 s make one second of falling, so the speed equals the scene's gravity in
    // number.
    run(50);
    const Rigidbody* crate = engine.find("Crate")->get_component<Rigidbody>();
    EXPECT_NEAR(crate->velocity().y, -1.62f, 0.05f);
    // The mass is read from the physics world and not from the component, which shows that it was
    // passed on.
    EXPECT_NEAR(physics->world().mass(crate->collider()->body()), 2.0f, 1e-4f);
}

struct CasterCase {
    const char* label;
    bool controller;
};

class CastFromInside : public PhysicsScene, public ::testing::WithParamInterface<CasterCase> {};

// A soldier's sight cast starts inside its own capsule and must report it (and then the target).
TEST_P(CastFromInside, SphereCastStartingInTheCastersCapsuleReportsItFirst) {
    Collider* self = nullptr;
    if (GetParam().controller) {
        self = &make<CharacterController>("Caster", {0, 0, 0}, 11);
    } else {
        auto& capsule = make<CapsuleCollider>("Caster", {0, 0, 0}, 11);
        // The controller's capsule stands on its object's position, but a plain one is centred on
        // it. Raising the centre by 1 m makes both cover the same space, so that the cast starts
        // inside either.
        capsule.center = {0, 1, 0};
        self = &capsule;
    }
    box("Target", {0, 1.5f, 6}, {1, 1, 1});
    run(1);

    const auto hits = physics->sphere_cast_all({0, 1.5f, 0}, 0.2f, kForward, 20.0f);
    ASSERT_THAT(names(hits), ElementsAre("Caster", "Target"));
    EXPECT_EQ(hits[0].collider, self);
    // The cast begins in an overlap, so the distance is zero and the caster comes first.
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    // The target's near face is at z = 5.5 and the sphere touches it 0.2 m earlier.
    EXPECT_NEAR(hits[1].distance, 5.3f, 0.01f);
    // Masking out the caster's layer is how a caller skips its own capsule.
    EXPECT_THAT(
        names(physics->sphere_cast_all({0, 1.5f, 0}, 0.2f, kForward, 20.0f, ~layer_mask(11))),
        ElementsAre("Target"));
}

INSTANTIATE_TEST_SUITE_P(Casters, CastFromInside,
                         ::testing::Values(CasterCase{"CharacterController", true},
                                           CasterCase{"CapsuleCollider", false}),
                         [](const auto& param_info) {
                             return std::string(param_info.param.label);
                         });

TEST_F(PhysicsScene, WorldBoxAppliesCentreRotationAndScale) {
    BoxCollider& b = box("Crate", {1, 2, 3}, {2, 1, 4});
    // The quarter turn about Y swings the local offset (0, 0, 1) to (1, 0, 0), which puts the
    // centre at (2, 2, 3).
    b.center = {0, 0, 1};
    b.transform().set_euler_angles({0, 90, 0});
    b.transform().set_local_scale({2, 1, 1});
    const WorldBox wb = b.world_box();
    EXPECT_NEAR(glm::distance(wb.center, glm::vec3(2, 2, 3)), 0.0f, 1e-4f);
    // Half sizes are along the box's own axes, with the scale applied: 2 * 2 / 2 = 2 along x, then
    // 0.5 and 2.
    EXPECT_NEAR(glm::distance(wb.half_extents, glm::vec3(2, 0.5f, 2)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(wb.rotation, b.transform().rotation())), 1.0f, 1e-5f);

    CapsuleCollider& c = make<CapsuleCollider>("Pillar", {0, 0, 0});
    c.transform().set_local_scale({1, 3, 2});
    // The height follows the y scale, 1 * 3 = 3, and the radius the larger of the x and z scales,
    // 0.5 * 2 = 1, so the capsule stays round.
    EXPECT_NEAR(glm::distance(c.world_box().half_extents, glm::vec3(1, 3, 1)), 0.0f, 1e-4f);

    // The shape's own ray test agrees with the box.
    run(1);
    const auto hit = physics->raycast({2, 2, -10}, kForward, 20.0f);
    ASSERT_TRUE(hit.has_value());
    // After the turn the box's local x axis lies along world z, so its half size of 2 puts the
    // near face at 3 - 2 = 1.
    EXPECT_NEAR(hit->point.z, 3.0f - 2.0f, 1e-3f);
}

}  // namespace
}  // namespace kw::engine::test

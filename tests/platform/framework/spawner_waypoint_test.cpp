/*
 * Checks that a spawner holds its soldiers at a set number and refills freed places, and that a
 * route takes its waypoints from an explicit list or else from child objects. Both tests build
 * their objects in the shared combat scene and step its clock where spawning or destruction needs
 * frames.
 */
#include <gtest/gtest.h>

#include "combat_fixtures.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/framework/soldier_spawner.hpp"
#include "platform/framework/waypoint_group.hpp"

namespace kw::framework::testing {
namespace {

TEST_F(CombatScene, SpawnerKeepsUpToMaxSoldiersAliveAndMarksEachAsItsOwn) {
    // The prefab names its component by text, so the type is registered under that name before
    // anything is spawned.
    engine::TypeRegistry::global().add<TestSoldier>("TestSoldier");
    engine::GameObject& point = engine.create_object("Point");
    point.transform().set_position({5, 0, 5});
    auto& spawner = engine.create_object("Spawner").add_component<SoldierSpawner>();
    spawner.soldier_prefabs = {
        prefab("Soldier", {{"name", "Soldier"}, {"components", {{{"type", "TestSoldier"}}}}})};
    spawner.spawn_points = {&point};
    spawner.max_soldiers = 2;
    spawner.spawn_interval = 1.0f;
    // Three intervals fit into 3.5 s, so finding two soldiers shows the limit at work and not a
    // lack of time.
    run_for(3.5f);
    ASSERT_EQ(spawner.spawned_soldiers.size(), 2u);
    for (const auto& soldier : spawner.spawned_soldiers) {
        auto* link = soldier->get_component<TestSoldier>();
        EXPECT_TRUE(link->is_spawned());
        EXPECT_EQ(link->spawner(), &spawner);
        EXPECT_EQ(soldier->transform().position(), glm::vec3(5, 0, 5));
    }
    engine::GameObject& first = *spawner.spawned_soldiers.front();
    // Taking the soldier off the spawner's books is what frees its place, and it is done while the
    // object still exists.
    spawner.remove_soldier(first);
    engine.destroy(first);
    EXPECT_EQ(spawner.alive_count(), 1);
    run_for(1.0f);
    EXPECT_EQ(spawner.alive_count(), 2) << "a freed place is filled at the next interval";
}

TEST_F(CombatScene, WaypointsComeFromTheListOrElseTheChildrenInOrder) {
    auto& group = engine.create_object("Route").add_component<WaypointGroup>();
    engine::GameObject& a = engine.create_object("A", &group.game_object());
    engine::GameObject& b = engine.create_object("B", &group.game_object());
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.waypoint(1), &b.transform());
    EXPECT_EQ(group.waypoint(2), nullptr);
    EXPECT_EQ(group.index_of(&b.transform()), 1);

    engine::GameObject& c = engine.create_object("C");
    // The list now wins over the children: C is not a child yet comes first, and B drops out.
    group.waypoints = {&c, &a};
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.waypoint(0), &c.transform());
    engine.destroy(c);
    run(1);
    EXPECT_EQ(group.waypoint(0), nullptr) << "a destroyed waypoint keeps its index";
    EXPECT_EQ(group.index_of(&a.transform()), 1);
}

}  // namespace
}  // namespace kw::framework::testing

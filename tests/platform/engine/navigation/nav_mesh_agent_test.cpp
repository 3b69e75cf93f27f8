/*
 * Drives agents of a loaded scene through whole engine frames and checks what they do to their
 * object's transform. Tests mostly set a destination, step the engine by kStep, directly or
 * through run, and then read position, rotation and velocity back. Agent state and transform are
 * checked apart, because an agent can be off the mesh, stopped, frozen by the time scale or told
 * not to write the transform. One agent is also added and destroyed while the scene runs, to see
 * the crowd's count follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "navigation_scene.hpp"
#include "platform/engine/core/transform.hpp"

namespace kw::engine::testing {
namespace {

class NavMeshAgentScene : public NavigationScene {
protected:
    void SetUp() override { load("walled_floor.json"); }

    Transform& soldier_transform() { return engine.find("Soldier")->transform(); }
    // Frames until the soldier is within `within` metres of target or seconds run out.
    bool walk_to(glm::vec3 target, float within, float seconds) {
        // Time is counted in simulated steps, not on the clock, so a slow machine gets the same
        // number of frames. The distance is checked only after a frame has run, so a budget of
        // zero returns false even when the soldier already stands at the target.
        for (float t = 0.0f; t < seconds; t += kStep) {
            engine.frame(kStep);
            if (glm::distance(soldier_transform().position(), target) < within)
                return true;
        }
        return false;
    }
};

TEST_F(NavMeshAgentScene, AgentWalksRoundTheWallFacingItsWayAndArrives) {
    NavMeshAgent& soldier = agent("Soldier");
    ASSERT_TRUE(soldier.is_on_nav_mesh());
    const glm::vec3 target(5, 0, 0);
    ASSERT_TRUE(soldier.set_destination(target));

    bool entered_wall = false;
    bool off_surface = false;
    float worst_facing = 1.0f;  // cosine between forward and velocity once under way
    float top_speed = 0.0f;
    // The flags gather with |= and the extremes with min and max, so one bad frame anywhere on the
    // way is enough to fail the checks below. The 30 seconds only bound the loop; the check for a
    // remaining distance of zero tells arrival from running out of time.
    for (float t = 0.0f; t < 30.0f && soldier.remaining_distance() > 0.0f; t += kStep) {
        engine.frame(kStep);
        const glm::vec3 p = soldier_transform().position();
        // The zone is 0.55 m to each side of the wall's middle: a centre at x = 0.5, z = 2 counts
        // as inside, while one at x = 0.5, z = 6.2 is passing the wall's end.
        entered_wall |= std::abs(p.x) < 0.25f + 0.3f && std::abs(p.z) < 6.0f;
        off_surface |= std::abs(p.y) > 0.25f;
        const glm::vec3 v = soldier.velocity();
        top_speed = std::max(top_speed, glm::length(v));
        // Facing is sampled only after a second and above 1 m/s, as the soldier first has to turn
        // and a velocity near zero gives no direction to normalize.
        if (t > 1.0f && glm::length(v) > 1.0f) {
            worst_facing =
                std::min(worst_facing, glm::dot(soldier_transform().forward(), glm::normalize(v)));
        }
    }
    EXPECT_EQ(soldier.remaining_distance(), 0.0f);
    EXPECT_LT(glm::distance(soldier_transform().position(), target), soldier.radius);
    EXPECT_FALSE(entered_wall);
    EXPECT_FALSE(off_surface) << "the object keeps to the floor's top";
    EXPECT_LE(top_speed, soldier.speed + 0.01f);
    // Corners turn faster than 120 degrees a second can follow, so allow some lag there.
    EXPECT_GT(worst_facing, 0.5f);
    // Arriving does not clear the path or the destination.
    EXPECT_TRUE(soldier.has_path());
    EXPECT_LT(glm::distance(soldier.destination(), target), 0.3f);
}

TEST_F(NavMeshAgentScene, AgentFarOffTheMeshStaysPutAndRefusesDestinations) {
    NavMeshAgent& stray = agent("Stray");
    EXPECT_FALSE(stray.is_on_nav_mesh());
    EXPECT_FALSE(stray.set_destination({0, 0, 0}));
    run(1.0f);
    // Compared exactly: an agent off the mesh must leave its object's position untouched.
    EXPECT_EQ(engine.find("Stray")->transform().position(), glm::vec3(50, 0, 50));
    // Infinity, not zero, keeps an agent without a path from looking like one that has arrived.
    EXPECT_TRUE(std::isinf(stray.remaining_distance()));
    EXPECT_FALSE(stray.has_path());

    EXPECT_TRUE(stray.warp({4, 1, 4})) << "warp brings it onto the mesh";
    EXPECT_TRUE(stray.is_on_nav_mesh());
    EXPECT_NEAR(engine.find("Stray")->transform().position().y, 0.0f, 0.25f);
    // A warp that fails still moves the object to the requested point and takes the agent off the
    // mesh, as the next two checks show.
    EXPECT_FALSE(stray.warp({50, 0, 50}));
    EXPECT_FALSE(stray.is_on_nav_mesh());
    EXPECT_EQ(engine.find("Stray")->transform().position(), glm::vec3(50, 0, 50));
}

TEST_F(NavMeshAgentScene, AgentFreezesAtTimeScaleZero) {
    NavMeshAgent& soldier = agent("Soldier");
    ASSERT_TRUE(soldier.set_destination({-5, 0, 8}));
    // The soldier must be under way before the freeze, or standing still would prove nothing.
    run(0.5f);
    engine.set_time_scale(0.0f);
    const glm::vec3 held = soldier_transform().position();
    const glm::quat facing = soldier_transform().rotation();
    run(1.0f);
    EXPECT_EQ(soldier_transform().position(), held);
    EXPECT_EQ(soldier_transform().rotation(), facing);
    engine.set_time_scale(1.0f);
    run(0.2f);
    // From rest at 8 m/s², 0.2 s would cover only about 0.16 m, so passing 0.2 m needs the speed
    // from before the freeze.
    EXPECT_GT(glm::distance(soldier_transform().position(), held), 0.2f);
}

TEST_F(NavMeshAgentScene, StoppedAgentHaltsKeepingItsDestinationAndResumes) {
    NavMeshAgent& soldier = agent("Soldier");
    const glm::vec3 target(-5, 0, 8);
    ASSERT_TRUE(soldier.set_destination(target));
    run(0.5f);
    soldier.stop();
    EXPECT_TRUE(soldier.is_stopped());
    run(1.0f);  // braking from 3.5 m/s at 8 m/s² takes under half a second
    const glm::vec3 halted = soldier_transform().position();
    run(1.0f);
    EXPECT_LT(glm::distance(soldier_transform().position(), halted), 0.01f);
    EXPECT_LT(glm::distance(soldier.destination(), target), 0.3f);

    // The flag holds while the agent is off and is placed with it again.
    engine.find("Soldier")->set_active(false);
    // The object is inactive at this point and is looked up with find_path.
    engine.find_path("Soldier")->set_active(true);
    EXPECT_TRUE(soldier.is_stopped());
    run(1.0f);
    EXPECT_LT(glm::distance(soldier_transform().position(), halted), 0.01f);

    soldier.resume();
    EXPECT_FALSE(soldier.is_stopped());
    EXPECT_TRUE(walk_to(target, soldier.radius, 10.0f));
}

TEST_F(NavMeshAgentScene, SpeedWrittenToTheFieldReachesTheCrowd) {
    NavMeshAgent& soldier = agent("Soldier");
    soldier.speed = 1.0f;
    ASSERT_TRUE(soldier.set_destination({-5, 0, 8}));
    float top = 0.0f;
    for (int i = 0; i < 120; ++i) {
        engine.frame(kStep);
        top = std::max(top, glm::length(soldier.velocity()));
    }
    // The upper bound shows that the written speed is the limit, the lower one that the soldier
    // did walk.
    EXPECT_LE(top, 1.01f);
    EXPECT_GT(top, 0.8f);
    soldier.set_speed(0.0f);
    run(1.0f);
    EXPECT_LT(glm::length(soldier.velocity()), 0.01f);
}

TEST_F(NavMeshAgentScene, AgentWithoutPositionUpdatesLeavesTheTransform) {
    NavMeshAgent& soldier = agent("Soldier");
    soldier.update_position = false;
    soldier.update_rotation = false;
    ASSERT_TRUE(soldier.set_destination({-5, 0, 8}));
    run(1.0f);
    // Velocity comes from the agent, not from the transform, so it shows movement that the object
    // does not follow.
    EXPECT_GT(glm::length(soldier.velocity()), 1.0f) << "the agent itself moves";
    EXPECT_EQ(soldier_transform().position(), glm::vec3(-5, 0, 0));
    EXPECT_EQ(soldier_transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(NavMeshAgentScene, AgentAddedAfterTheLoadJoinsAndLeavesWithItsObject) {
    GameObject& late = engine.create_object("Late");
    // The position has to be set before the component is added, because the agent is expected on
    // the mesh at once. From y = 0.5 it is brought down to the floor.
    late.transform().set_position({5, 0.5f, 5});
    auto& agent_of_late = late.add_component<NavMeshAgent>();
    EXPECT_TRUE(agent_of_late.is_on_nav_mesh());
    ASSERT_TRUE(agent_of_late.set_destination({5, 0, -5}));
    run(0.5f);
    EXPECT_LT(late.transform().position().z, 4.5f);
    EXPECT_NEAR(late.transform().position().y, 0.0f, 0.25f);

    const int before = navigation->crowd().agent_count();
    engine.destroy(late);
    // Frames run before the count is read again, so the test does not rely on the object leaving
    // within the destroy call itself.
    run(0.1f);
    EXPECT_EQ(navigation->crowd().agent_count(), before - 1);
}

}  // namespace
}  // namespace kw::engine::testing

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/navigation/navigation_module.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"

namespace kw::engine::testing {

inline std::string navigation_fixture(const char* name) {
    return std::string(KESTREL_FIXTURE_DIR) + "/navigation/" + name;
}

// An engine set up as the program does it (physics, then navigation), run at 60 frames a second.
// walled_floor.json: a 20 m floor with its top at y = 0, split along z by a 12 m Obstacle wall
// (|x| < 0.25, |z| < 6) so the way round is through 4 m gaps at both ends; the agent "Soldier"
// stands at (-5, 0, 0) and "Stray" far beside the floor at (50, 0, 50).
class NavigationScene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    NavigationScene() {
        physics_module().register_types();
        navigation_module().register_types();
        engine.add_system(std::make_unique<PhysicsSystem>());
        navigation = &engine.add_system(std::make_unique<NavigationSystem>(engine));
    }

    void load(const char* fixture) { engine.load_scene_now(navigation_fixture(fixture)); }
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep)
            engine.frame(kStep);
    }
    NavMeshAgent& agent(const char* name) {
        GameObject* object = engine.find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->get_component<NavMeshAgent>();
    }

    Engine engine{EngineConfig{KESTREL_FIXTURE_DIR, 1}};
    NavigationSystem* navigation = nullptr;
};

}  // namespace kw::engine::testing

#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/math.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/navigation/navigation_system.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/render/render_system.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/soldier_registry.hpp"
#include "platform/framework/soldier_weapon.hpp"
#include "platform/framework/waypoint_group.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "player/player_weapons.hpp"
#include "soldiers/ai.hpp"

namespace kw::soldiers::testing {

inline std::string asset_dir() {
    return std::string(KESTREL_FIXTURE_DIR) + "/../../assets";
}

// A small street built in code on the program's own engine systems and the shipped templates:
// a 120 m walkable ground, the shipped player rig, the "NPC Manager", and builders for walls,
// waypoint groups and soldiers. Frames are one fixed step (0.02 s) each.
class SoldierScene : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    SoldierScene() {
        app::register_all_types();
        framework::weapon_hooks() = {};
        framework::damage_hooks() = {};
        framework::player_hooks() = {};
        app::add_engine_systems(engine);
    }
    ~SoldierScene() override {
        framework::weapon_hooks() = {};
        framework::damage_hooks() = {};
        framework::player_hooks() = {};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kStep);
    }
    void seconds(double s) { frames(static_cast<int>(s / kStep + 0.5)); }
    float now() const { return static_cast<float>(engine.time().time); }

    // Ground and registry; call before the player and the soldiers, then build the mesh.
    void street() {
        engine::GameObject& ground = engine.create_object("Ground");
        ground.transform().set_position({0.0f, -0.5f, 0.0f});
        auto& box = ground.add_component<engine::BoxCollider>();
        box.size = {120.0f, 1.0f, 120.0f};
        box.navigation = engine::NavRole::Walkable;
        engine.create_object("NPC Manager").add_component<framework::SoldierRegistry>();
    }

    // A wall on the buildings' layer (10), standing on the ground, centred at `center` (x, z).
    engine::GameObject& wall(glm::vec3 center, glm::vec3 size) {
        engine::GameObject& o = engine.create_object("Wall");
        o.set_layer(10);
        o.transform().set_position({center.x, size.y * 0.5f, center.z});
        auto& box = o.add_component<engine::BoxCollider>();
        box.size = size;
        box.navigation = engine::NavRole::Obstacle;
        return o;
    }

    // Builds the navigation mesh from what stands now and places the agents.
    void bake() { engine.system<engine::NavigationSystem>()->rebuild(); }

    // The shipped rig with its body's feet at `feet`, facing +Z.
    framework::FPSPlayer& player(glm::vec3 feet) {
        engine::GameObject& rig =
            engine.spawn(engine.prefabs().get("PlayerRig"), {0.0f, 0.0f, 0.0f}, {1, 0, 0, 0});
        body = rig.transform().find("FPS Player") != nullptr
                   ? &rig.transform().find("FPS Player")->game_object()
                   : nullptr;
        body->transform().set_position(feet + glm::vec3(0.0f, 1.0f, 0.0f));
        walker = body->get_component<framework::FPSWalker>();
        return *body->get_component<framework::FPSPlayer>();
    }

    // The player's current weapon (after the rig's start).
    framework::WeaponBehavior* weapon() {
        auto* weapons = engine.find_object_of_type<player::PlayerWeapons>();
        return weapons != nullptr ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr;
    }
    void player_fires(bool silenced = false) {
        framework::WeaponBehavior* w = weapon();
        ASSERT_NE(w, nullptr);
        w->silent_shots = silenced;
        w->shoot_start_time = now();
    }

    // A soldier from a shipped template with its feet at `feet`, facing `yaw` degrees; `setup`
    // runs before it is enabled (scene values).
    template <typename Setup>
    AI& soldier(const std::string& prefab, glm::vec3 feet, float yaw, Setup setup) {
        nlohmann::json definition = *engine.prefabs().get(prefab).definition;
        definition["active"] = false;
        engine::GameObject& o = engine.spawn(
            engine::Prefab{prefab, std::make_shared<const nlohmann::json>(std::move(definition))},
            feet, engine::euler_to_quat({0.0f, yaw, 0.0f}));
        AI& ai = *o.get_component<AI>();
        setup(ai);
        o.set_active(true);
        return ai;
    }
    AI& soldier(glm::vec3 feet, float yaw = 0.0f) {
        return soldier("Guard_Rifleman", feet, yaw, [](AI&) {});
    }

    // A waypoint group of points on the ground.
    framework::WaypointGroup& waypoints(const std::vector<glm::vec3>& points) {
        engine::GameObject& group = engine.create_object("Waypoints");
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject& p =
                engine.create_object("Waypoint" + std::to_string(i + 1), &group);
            p.transform().set_position(points[i]);
        }
        return group.add_component<framework::WaypointGroup>();
    }

    static float flat_distance(glm::vec3 a, glm::vec3 b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }

    engine::Engine engine{engine::EngineConfig{asset_dir(), 11}};
    engine::GameObject* body = nullptr;
    framework::FPSWalker* walker = nullptr;
};

}  // namespace kw::soldiers::testing

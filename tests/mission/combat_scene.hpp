#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mission/combat_fields.hpp"
#include "mission/mission_module.hpp"
#include "mission/wave_system.hpp"
#include "mission_scene.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/ui/slider.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/weapon_behavior.hpp"
#include "soldiers/ai.hpp"
#include "soldiers/soldiers_module.hpp"

namespace kw::mission::testing {

// An engine with physics, the store and the games service, the game's combat hooks installed
// and builders for soldiers, the player and a gun, stepped at 60 frames a second. A soldier
// stands with its feet at its position: body capsule up to 1.6 m on layer 13 with its damage
// component and SoldierCombat (health bar, kill camera), child 0 "Head" (tagged, a sphere
// from 1.6 to 2.0 m) and child 1 "Marker", where the kill camera goes.
class CombatScene : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kHeadHeight = 1.8f;
    static constexpr float kBodyHeight = 1.0f;

    CombatScene() {
        state::reset_flags();
        engine::physics_module().register_types();
        engine::ui_module().register_types();
        framework::framework_module().register_types();
        soldiers::soldiers_module().register_types();
        mission_module().register_types();
        mission_module().install_hooks();
        physics = &game.add_system(std::make_unique<engine::PhysicsSystem>());
        game.add_system(std::make_unique<framework::PlayerRig>(game));
        store_system =
            &game.add_system(std::make_unique<engine::StoreSystem>(scratch_file("progress.db")));
        games = &game.add_system(std::make_unique<sdk::GamesService>(
            scratch_file("games.json"), sdk::GamesService::Options{{}, 0}));
        games->initialize(sdk::GamesServiceConfigBuilder().build());
        games->activate();
        games->sign_in({});
        frames(1);  // the sign-in answer
        kill_camera = &game.create_object("KillCamera");
        kill_camera->set_active(false);
    }
    ~CombatScene() override {
        framework::weapon_hooks() = {};
        framework::damage_hooks() = {};
        framework::player_hooks() = {};
        state::reset_flags();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game.frame(kStep);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    framework::CharacterDamage& soldier(const std::string& name, glm::vec3 feet,
                                        const std::string& tag = "Guard") {
        engine::GameObject& o = game.create_object(name);
        o.set_tag(tag);
        o.set_layer(13);
        o.transform().set_position(feet);
        auto& body = o.add_component<engine::CapsuleCollider>();
        body.center = {0.0f, 0.8f, 0.0f};
        body.height = 1.6f;
        body.radius = 0.4f;
        auto& damage = o.add_component<framework::CharacterDamage>();
        engine::GameObject& head = game.create_object("Head", &o);
        head.set_tag("Head");
        head.set_layer(13);
        head.transform().set_local_position({0.0f, kHeadHeight, 0.0f});
        head.add_component<engine::SphereCollider>().radius = 0.2f;
        engine::GameObject& marker = game.create_object("Marker", &o);
        marker.transform().set_local_position({1.0f, 2.5f, -3.0f});
        marker.transform().set_local_euler_angles({10.0f, 20.0f, 0.0f});
        engine::GameObject& bar = game.create_object("HealthBar", &o);
        auto& combat = o.add_component<SoldierCombat>();
        combat.HealthBar = &bar.add_component<engine::Slider>();
        combat.camera = kill_camera;
        return damage;
    }
    // A soldier with its agent's fields, the agent itself switched off so that tests own them.
    soldiers::AI& soldier_with_agent(const std::string& name, glm::vec3 feet,
                                     const std::string& tag) {
        engine::GameObject& o = soldier(name, feet, tag).game_object();
        auto& ai = o.add_component<soldiers::AI>();
        ai.set_enabled(false);
        return ai;
    }

    // A gun held 10 m behind the origin at `height`, aiming along +Z with no spread.
    framework::WeaponBehavior& gun(float height, float z = -10.0f) {
        engine::GameObject& camera = game.create_object("Main Camera");
        camera.set_tag("MainCamera");
        camera.transform().set_position({0.0f, height, z});
        engine::GameObject& o = game.create_object("Gun");
        auto& weapon = o.add_component<framework::WeaponBehavior>();
        weapon.have_weapon = true;
        weapon.camera = &camera;
        weapon.spread = 0.0f;
        weapon.zoom_spread = 0.0f;
        weapon.damage = 20;
        weapon.range = 100.0f;
        return weapon;
    }

    // The body with its player component and, on a rig root, its PlayerCombat with the
    // heads-up display.
    framework::FPSPlayer& player() {
        engine::GameObject& root = game.create_object("Player");
        engine::GameObject& body = game.create_object("FPS Player", &root);
        body.transform().set_position({0.0f, 1.0f, 50.0f});
        auto& controller = body.add_component<engine::CharacterController>();
        controller.center = {0.0f, 0.0f, 0.0f};
        body.add_component<framework::InputControl>();
        auto& p = body.add_component<framework::FPSPlayer>();
        p.bullet_time = false;
        auto& combat = root.add_component<PlayerCombat>();
        combat.player = &p;
        combat.Health = &game.create_object("Health").add_component<engine::Slider>();
        combat.Health->max_value = 100.0f;
        combat.MedicButton = &game.create_object("MedicButton");
        combat.MedicText = &game.create_object("MedicCount", combat.MedicButton.get())
                                .add_component<engine::Text>();
        return p;
    }
    PlayerCombat& combat_of(framework::FPSPlayer& p) { return *PlayerCombat::of(p); }

    engine::ProgressStore& store() { return store_system->store(); }

    engine::Engine game{engine::EngineConfig{std::string(KESTREL_FIXTURE_DIR) + "/mission", 5}};
    engine::PhysicsSystem* physics = nullptr;
    engine::StoreSystem* store_system = nullptr;
    sdk::GamesService* games = nullptr;
    engine::GameObject* kill_camera = nullptr;
};

}  // namespace kw::mission::testing

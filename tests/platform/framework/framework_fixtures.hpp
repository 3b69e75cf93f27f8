#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/engine/render/camera.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/fps_walker.hpp"
#include "platform/framework/framework_module.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/rig_links.hpp"

namespace kw::framework::test {

// Stands in for the game's camera kick: keeps what the bob components write.
class TestBobReceiver : public engine::Component, public BobReceiver {
public:
    int calls = 0;
    float damp_x = 0.0f;
    float damp_y = 0.0f;
    glm::vec3 angles{0.0f};

    void set_damp_origin_x(float x) override {
        ++calls;
        damp_x = x;
    }
    void set_damp_origin_y(float y) override { damp_y = y; }
    void set_bob_angles(glm::vec3 a) override { angles = a; }
};

// Runs `each_update` in its update, to look at per-frame state while the frame runs.
class Probe : public engine::Component {
public:
    std::function<void()> each_update;

protected:
    void update() override {
        if (each_update)
            each_update();
    }
};

// Stands in for the game's weapon inventory.
class TestInventory : public engine::Component, public WeaponInventory {
public:
    glm::vec4 water_color{-1.0f};
    bool is_switching = false;

    engine::Routine select_weapon(int) override { co_return; }
    void update_total_weapons() override {}
    void drop_weapon(int) override {}
    bool switching() const override { return is_switching; }
    WeaponBehavior* current_weapon() const override { return nullptr; }
    int total_weapons() const override { return 0; }
    int max_weapons() const override { return 10; }
    const std::vector<engine::Ref<engine::GameObject>>& weapon_order() const override {
        return order_;
    }
    void set_water_muzzle_flash_color(glm::vec4 color) override { water_color = color; }
    void set_sprint_switch_time(float) override {}
    engine::Ref<engine::GameObject> ammo_gui_instance() const override { return nullptr; }
    engine::Component& component() override { return *this; }

private:
    std::vector<engine::Ref<engine::GameObject>> order_;
};

// An engine with physics, a floor whose top is at y = 0, the player's body "FPS Player"
// standing on it (origin at the capsule's centre) and a rig camera with a bob receiver.
// Frames run at 60 per second.
class PlayerScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kRadius = 0.4f;

    PlayerScene() {
        engine::physics_module().register_types();
        framework_module().register_types();
        player_hooks() = {};
        physics = &engine.add_system(std::make_unique<engine::PhysicsSystem>());
        engine.add_system(std::make_unique<PlayerRig>(engine));
    }
    ~PlayerScene() override { player_hooks() = {}; }

    engine::BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::GameObject& o = engine.create_object(name);
        o.transform().set_position(position);
        auto& b = o.add_component<engine::BoxCollider>();
        b.size = size;
        return b;
    }

    void floor() { box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    // The body with its feet at `feet`; components in the order a scene would list them.
    void make_player(glm::vec3 feet = {0, 0, 0}) {
        body = &engine.create_object("FPS Player");
        body->set_layer(8);
        body->transform().set_position(feet + glm::vec3(0, 1.0f + 0.02f, 0));
        input = &body->add_component<InputControl>();
        controller = &body->add_component<engine::CharacterController>();
        controller->center = {0, 0, 0};
        controller->radius = kRadius;
        controller->height = 2.0f;
        walker = &body->add_component<FPSWalker>();
        player = &body->add_component<FPSPlayer>();

        camera = &engine.create_object("Main Camera");
        camera->set_tag("MainCamera");
        camera->add_component<engine::Camera>();
        receiver = &camera->add_component<TestBobReceiver>();
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.frame(kFrame);
    }
    // Holds `key` for `frames` frames, then lets go.
    void hold(engine::Key key, int frames) {
        engine.input().press(key);
        run(frames);
        engine.input().release(key);
    }
    void tap(engine::Key key) { hold(key, 1); }

    glm::vec3 position() const { return body->transform().position(); }

    engine::Engine engine{engine::EngineConfig{KESTREL_FIXTURE_DIR, 1}};
    engine::PhysicsSystem* physics = nullptr;
    engine::GameObject* body = nullptr;
    InputControl* input = nullptr;
    engine::CharacterController* controller = nullptr;
    FPSWalker* walker = nullptr;
    FPSPlayer* player = nullptr;
    engine::GameObject* camera = nullptr;
    TestBobReceiver* receiver = nullptr;
};

}  // namespace kw::framework::test

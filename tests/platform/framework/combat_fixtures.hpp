#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/navigation/nav_mesh_agent.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"
#include "platform/framework/character_damage.hpp"
#include "platform/framework/fps_player.hpp"
#include "platform/framework/framework_module.hpp"
#include "platform/framework/hook_tables.hpp"
#include "platform/framework/input_control.hpp"
#include "platform/framework/player_rig.hpp"
#include "platform/framework/soldier_link.hpp"
#include "platform/framework/soldier_registry.hpp"

namespace kw::framework::testing {

// A soldier agent reduced to the fields the framework reads and writes.
class TestSoldier : public engine::Component, public SoldierLink {
public:
    int faction_num = 2;
    bool heard = false;
    float sneak_mod = 0.4f;
    float eye = 0.4f;
    engine::Transform* target_transform = nullptr;
    // Neither target pointer owns what it points to or is cleared when that object is destroyed.
    SoldierLink* target_link = nullptr;
    float target_eye = 0.0f;
    glm::vec3 last_visible{0.0f};
    // Input for a test to set; the interface offers the framework no setter for it.
    bool ignore_ff = false;
    bool player_attacked = false;
    float attacked_time = 0.0f;
    bool damaged = false;
    bool was_spawned = false;
    SoldierSpawner* spawned_by = nullptr;
    int busy_frames = 0;  // counted by busy(), a routine that never ends

    // It ends only by being stopped from outside. The count goes up after each wait, so it is
    // still 0 until a later frame resumes the routine.
    engine::Routine busy() {
        for (;;) {
            co_await engine::next_frame();
            ++busy_frames;
        }
    }

    engine::Component& component() override { return *this; }
    int faction() const override { return faction_num; }
    bool heard_player() const override { return heard; }
    float sneak_range_mod() const override { return sneak_mod; }
    float eye_height() const override { return eye; }
    void set_target(engine::Transform* t) override { target_transform = t; }
    engine::Transform* current_target() const override { return target_transform; }
    void set_target_soldier(SoldierLink* s) override { target_link = s; }
    SoldierLink* target_soldier() const override { return target_link; }
    void set_target_eye_height(float h) override { target_eye = h; }
    float target_eye_height() const override { return target_eye; }
    void set_last_visible_target_position(glm::vec3 p) override { last_visible = p; }
    glm::vec3 last_visible_target_position() const override { return last_visible; }
    bool ignore_friendly_fire() const override { return ignore_ff; }
    void set_player_attacked(bool a) override { player_attacked = a; }
    void set_attacked_time(float t) override { attacked_time = t; }
    void set_damaged(bool d) override { damaged = d; }
    bool is_spawned() const override { return was_spawned; }
    void set_spawned(bool s) override { was_spawned = s; }
    SoldierSpawner* spawner() const override { return spawned_by; }
    void set_spawner(SoldierSpawner* s) override { spawned_by = s; }
    // Looked up on each call, so an agent added after the soldier is found too.
    engine::NavMeshAgent* nav_agent() const override {
        return get_component<engine::NavMeshAgent>();
    }
};

// An engine with physics, the combat types and empty hook tables, plus builders for small
// scenes. Layer 13 holds the soldiers.
class CombatScene : public ::testing::Test {
protected:
    static constexpr int kSoldierLayer = 13;

    // The types are registered before any object is built from them. The hook tables outlive a
    // single test, so they are emptied here and again at the end.
    CombatScene() {
        engine::physics_module().register_types();
        framework_module().register_types();
        physics = &engine.add_system(std::make_unique<engine::PhysicsSystem>());
        engine.add_system(std::make_unique<PlayerRig>(engine));
        weapon_hooks() = {};
        damage_hooks() = {};
    }
    // This body runs before the engine member is destroyed, so hooks that captured a test's locals
    // are gone by the time the engine shuts down.
    ~CombatScene() override {
        weapon_hooks() = {};
        damage_hooks() = {};
    }

    // The default step of 0.02 s makes 50 frames a second; times in the tests are multiples of it.
    void run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            engine.frame(dt);
    }
    // Runs frames until `seconds` of game time have passed.
    void run_for(float seconds, float dt = 0.02f) {
        // Adding 0.5 rounds to the nearest frame: 0.4 / 0.02 gives 20 even if the float quotient
        // falls just short of it. Less than half a step runs no frame.
        run(static_cast<int>(seconds / dt + 0.5f), dt);
    }

    engine::BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size,
                             int layer = 0) {
        engine::GameObject& o = engine.create_object(name);
        o.transform().set_position(position);
        o.set_layer(layer);
        auto& b = o.add_component<engine::BoxCollider>();
        b.size = size;
        return b;
    }

    // A soldier standing at `position` (feet), 2 m capsule, on the soldier layer.
    TestSoldier& soldier(const std::string& name, glm::vec3 position, int faction = 2) {
        engine::GameObject& o = engine.create_object(name);
        o.transform().set_position(position);
        o.set_layer(kSoldierLayer);
        auto& capsule = o.add_component<engine::CapsuleCollider>();
        // Half of the 2 m height, which puts the bottom of the capsule at the object's origin, the
        // feet.
        capsule.center = {0.0f, 1.0f, 0.0f};
        o.add_component<CharacterDamage>();
        auto& s = o.add_component<TestSoldier>();
        s.faction_num = faction;
        return s;
    }

    // Dereferences without a check, so the soldier must carry the component, as those from
    // soldier() do.
    static CharacterDamage& damage_of(TestSoldier& s) {
        return *s.get_component<CharacterDamage>();
    }

    // The player's body "FPS Player" (2 m capsule, feet at `feet`) with its input and player
    // components, and the rig camera at eye height looking along +Z.
    FPSPlayer& player(glm::vec3 feet = {0, 0, 0}) {
        engine::GameObject& body = engine.create_object("FPS Player");
        body.transform().set_position(feet);
        auto& capsule = body.add_component<engine::CapsuleCollider>();
        capsule.center = {0.0f, 1.0f, 0.0f};
        body.add_component<InputControl>();
        auto& p = body.add_component<FPSPlayer>();
        // The camera is an object of its own, not a child of the body: for feet at (2, 0, 3) it
        // starts at (2, 1.5, 3). A second call would create a second body and camera.
        engine::GameObject& camera = engine.create_object("Main Camera");
        camera.set_tag("MainCamera");
        camera.transform().set_position(feet + glm::vec3(0.0f, 1.5f, 0.0f));
        return p;
    }

    // Made on first use and found by name after that, so repeated calls share one registry. An
    // object already using this name must carry the component.
    SoldierRegistry& registry() {
        if (engine::GameObject* o = engine.find("NPC Manager"))
            return *o->get_component<SoldierRegistry>();
        return engine.create_object("NPC Manager").add_component<SoldierRegistry>();
    }

    // A template made in code: one object entry of the scene-file format.
    static engine::Prefab prefab(const std::string& name, nlohmann::json definition) {
        // The definition is moved into shared, constant storage, so copies of the prefab refer to
        // the same data.
        return engine::Prefab{name, std::make_shared<const nlohmann::json>(std::move(definition))};
    }

    engine::Engine engine;
    // Points into the engine, which owns the system.
    engine::PhysicsSystem* physics = nullptr;
};

}  // namespace kw::framework::testing

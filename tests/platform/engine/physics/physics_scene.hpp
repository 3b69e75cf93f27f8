/*
 * Gives scene tests a component that logs its contact and trigger callbacks, and a fixture that
 * owns an engine with a physics system. A test places colliders with the builders, advances time
 * with run, then queries physics or reads the log. GoogleTest builds a new fixture for each test,
 * so no object carries over from one to the next.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/physics/character_controller.hpp"
#include "platform/engine/physics/collider.hpp"
#include "platform/engine/physics/physics_module.hpp"
#include "platform/engine/physics/physics_system.hpp"
#include "platform/engine/physics/rigidbody_component.hpp"

namespace kw::engine::test {

// Writes every contact and trigger callback it receives, naming the other object.
class Recorder : public Component {
public:
    // Holds its own copies of the strings, so an entry stays readable after the other object is
    // destroyed. Trigger entries leave normal and speed at zero.
    struct Entry {
        std::string what;   // "collision", "enter", "exit"
        std::string other;  // the other object's name
        std::string tag;    // the other object's tag
        glm::vec3 normal{0.0f};
        float speed = 0.0f;
    };
    std::vector<Entry> entries;
    bool destroy_other_on_enter = false;  // destroys the other collider, not its object

    int count(const std::string& what) const {
        int n = 0;
        for (const Entry& e : entries)
            n += e.what == what ? 1 : 0;
        return n;
    }

protected:
    void on_collision_enter(const Collision& c) override {
        entries.push_back(
            {"collision", c.game_object->name(), c.game_object->tag(), c.normal, c.relative_speed});
    }
    void on_trigger_enter(Collider& other) override {
        entries.push_back({"enter", other.game_object().name(), other.game_object().tag()});
        // The entry is written first, while the other collider is still there to be named.
        if (destroy_other_on_enter)
            engine().destroy(other);
    }
    void on_trigger_exit(Collider& other) override {
        entries.push_back({"exit", other.game_object().name(), other.game_object().tag()});
    }
};

// An engine with the physics system and a few builders for small scenes.
class PhysicsScene : public ::testing::Test {
protected:
    PhysicsScene() {
        physics_module().register_types();
        // The engine takes ownership; physics only points at the system and must not outlive the
        // engine.
        physics = &engine.add_system(std::make_unique<PhysicsSystem>());
    }

    static std::string fixture(const std::string& file) {
        return std::string(KESTREL_FIXTURE_DIR) + "/physics/" + file;
    }

    // Passes frames * dt seconds in total: run(60) with the default dt covers 1.2 s.
    void run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            engine.frame(dt);
    }

    // Position and layer are set before the component is added, so the collider joins an object
    // already in place.
    template <typename C = BoxCollider>
    C& make(const std::string& name, glm::vec3 position, int layer = 0) {
        GameObject& o = engine.create_object(name);
        o.transform().set_position(position);
        o.set_layer(layer);
        return o.add_component<C>();
    }

    BoxCollider& box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0) {
        BoxCollider& b = make<BoxCollider>(name, position, layer);
        b.size = size;
        return b;
    }

    // A 100 m floor whose top is at y = 0.
    BoxCollider& floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

    // Keeps the order and duplicates of hits; each hit must have a game object.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.game_object->name());
        return out;
    }

    Engine engine{EngineConfig{KESTREL_FIXTURE_DIR, 1}};
    PhysicsSystem* physics = nullptr;
};

}  // namespace kw::engine::test

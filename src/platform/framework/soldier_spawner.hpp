#pragma once

#include <vector>

#include "platform/engine/core/component.hpp"
#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/prefab.hpp"

namespace kw::engine {
class GameObject;
}

namespace kw::framework {

// Creates soldiers from templates (scene type "NPCSpawner"): every spawn_interval seconds one
// soldier at a random spawn point while fewer than max_soldiers of its soldiers live. Each new
// soldier's SoldierLink gets spawned = true and this spawner right after it is created (its
// Awake and OnEnable have then run; Start has not).
class SoldierSpawner : public engine::Component {
public:
    std::vector<engine::Prefab> soldier_prefabs;                // templates, one picked at random
    std::vector<engine::Ref<engine::GameObject>> spawn_points;  // empty: this object's position
    int max_soldiers = 5;            // living soldiers of this spawner at once
    float spawn_interval = 10.0f;    // seconds between spawns, > 0
    float first_spawn_delay = 0.0f;  // seconds from start to the first spawn
    bool spawn_on_start = true;      // run the spawn cycle from start
    // The soldiers this spawner created that are still alive.
    std::vector<engine::Ref<engine::GameObject>> spawned_soldiers;

    // Spawns one soldier now, regardless of max_soldiers; nullptr without templates.
    engine::GameObject* spawn_soldier();
    // Forgets a soldier (the damage component calls it at death).
    void remove_soldier(engine::GameObject& soldier);
    // Living soldiers in spawned_soldiers.
    int alive_count() const;

    // Registers the scene type "NPCSpawner": its fields by their scene names.
    static void register_type(engine::TypeRegistry& types);

protected:
    void start() override;

private:
    engine::Routine spawn_cycle();
};

}  // namespace kw::framework

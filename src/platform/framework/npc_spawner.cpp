/*
 * Keeps a population of soldiers topped up. The routine begun in start compares alive_count with
 * max_npcs once per interval and calls spawn_npc when there is room; spawn_npc records the new
 * object in spawned_npcs, the list that alive_count reads and remove_npc trims.
 */
#include "platform/framework/npc_spawner.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/framework/soldier_link.hpp"

namespace kw::framework {

void NPCSpawner::start() {
    if (spawn_on_start)
        start_routine(spawn_cycle(), "SpawnCycle");
}

engine::Routine NPCSpawner::spawn_cycle() {
    if (first_spawn_delay > 0.0f)
        co_await engine::wait_seconds(first_spawn_delay);
    for (;;) {
        // A full spawner still waits the whole interval before it looks again, so a death just
        // after this check is made good up to spawn_interval seconds later.
        if (alive_count() < max_npcs)
            spawn_npc();
        co_await engine::wait_seconds(std::max(spawn_interval, 0.01f));
    }
}

engine::GameObject* NPCSpawner::spawn_npc() {
    if (npc_prefabs.empty())
        return nullptr;
    engine::Random& random = engine().random();
    const engine::Prefab& prefab = npc_prefabs[static_cast<std::size_t>(
        random.range(0, static_cast<int>(npc_prefabs.size())))];
    const engine::Transform* point = &transform();
    std::vector<engine::GameObject*> points;
    for (const auto& p : spawn_points) {
        if (engine::GameObject* o = p.get())
            points.push_back(o);
    }
    // Destroyed spawn points were left out above; if none remains, the spawner's own transform is
    // used.
    if (!points.empty())
        point = &points[static_cast<std::size_t>(random.range(0, static_cast<int>(points.size())))]
                     ->transform();
    engine::GameObject& npc = engine().spawn(prefab, point->position(), point->rotation());
    if (auto* link = npc.get_component<SoldierLink>()) {
        link->set_spawned(true);
        link->set_spawner(this);
    }
    std::erase_if(spawned_npcs, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    spawned_npcs.emplace_back(&npc);
    return &npc;
}

void NPCSpawner::remove_npc(engine::GameObject& npc) {
    std::erase_if(spawned_npcs, [&npc](const engine::Ref<engine::GameObject>& r) {
        return !r || r.get() == &npc;
    });
}

int NPCSpawner::alive_count() const {
    // An object already marked for destruction frees its place at once, before its Ref reads null.
    return static_cast<int>(std::count_if(
        spawned_npcs.begin(), spawned_npcs.end(),
        [](const engine::Ref<engine::GameObject>& r) { return r && !r->is_destroying(); }));
}

}  // namespace kw::framework

/*
 * Keeps a population of soldiers topped up, one spawn at a time, and holds the list of references
 * it is counted from. start() launches the cycle, which consults alive_count() before each
 * spawn_soldier() call, and remove_soldier() frees a place before the dead object itself is gone.
 * References whose object no longer exists are tolerated by the count and swept out whenever the
 * list is changed.
 */
#include "platform/framework/soldier_spawner.hpp"

#include <algorithm>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"
#include "platform/framework/soldier_link.hpp"

namespace kw::framework {

void SoldierSpawner::start() {
    if (spawn_on_start)
        start_routine(spawn_cycle(), "SpawnCycle");
}

engine::Routine SoldierSpawner::spawn_cycle() {
    if (first_spawn_delay > 0.0f)
        co_await engine::wait_seconds(first_spawn_delay);
    for (;;) {
        // The cap is polled once per interval, so a death is made good at the next pass and not at
        // once.
        if (alive_count() < max_soldiers)
            spawn_soldier();
        // The floor of 0.01 s keeps an interval of zero or less from turning the endless loop into
        // a busy one.
        co_await engine::wait_seconds(std::max(spawn_interval, 0.01f));
    }
}

engine::GameObject* SoldierSpawner::spawn_soldier() {
    if (soldier_prefabs.empty())
        return nullptr;
    engine::Random& random = engine().random();
    const engine::Prefab& prefab = soldier_prefabs[static_cast<std::size_t>(
        random.range(0, static_cast<int>(soldier_prefabs.size())))];
    const engine::Transform* point = &transform();
    std::vector<engine::GameObject*> points;
    for (const auto& p : spawn_points) {
        // Destroyed or unset points are dropped before the draw, so the pick is even among those
        // left; with none left, the spawner's own transform serves.
        if (engine::GameObject* o = p.get())
            points.push_back(o);
    }
    if (!points.empty())
        point = &points[static_cast<std::size_t>(random.range(0, static_cast<int>(points.size())))]
                     ->transform();
    engine::GameObject& soldier = engine().spawn(prefab, point->position(), point->rotation());
    if (auto* link = soldier.get_component<SoldierLink>()) {
        link->set_spawned(true);
        link->set_spawner(this);
    }
    // Sweeping before the append keeps the list from growing with soldiers that vanished without a
    // remove_soldier() call.
    std::erase_if(spawned_soldiers, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    spawned_soldiers.emplace_back(&soldier);
    return &soldier;
}

void SoldierSpawner::remove_soldier(engine::GameObject& soldier) {
    std::erase_if(spawned_soldiers, [&soldier](const engine::Ref<engine::GameObject>& r) {
        return !r || r.get() == &soldier;
    });
}

int SoldierSpawner::alive_count() const {
    // An object on its way out can still be reached through its reference, hence the second test.
    return static_cast<int>(std::count_if(
        spawned_soldiers.begin(), spawned_soldiers.end(),
        [](const engine::Ref<engine::GameObject>& r) { return r && !r->is_destroying(); }));
}

void SoldierSpawner::register_type(engine::TypeRegistry& types) {
    // The strings are the names scenes use and differ from the members ("max_npcs" is
    // max_soldiers), so a member can be renamed but its string cannot without breaking scenes.
    types.add<SoldierSpawner>("NPCSpawner")
        .field("npc_prefabs", &SoldierSpawner::soldier_prefabs)
        .field("spawn_points", &SoldierSpawner::spawn_points)
        .field("max_npcs", &SoldierSpawner::max_soldiers)
        .field("spawn_interval", &SoldierSpawner::spawn_interval)
        .field("first_spawn_delay", &SoldierSpawner::first_spawn_delay)
        .field("spawn_on_start", &SoldierSpawner::spawn_on_start);
}

}  // namespace kw::framework

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/handle.hpp"
#include "platform/engine/core/routine.hpp"

namespace kw::engine {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;
class TypeRegistry;
struct Collision;
class Collider;

// Base of every behaviour attached to an object. The engine alone calls the hooks, in the
// order documented in engine.hpp.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& game_object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    // Disabling runs OnDisable; routines and scheduled calls go on (deactivating the object
    // stops routines).
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;
    // Marked for destruction at the end of this frame.
    bool is_destroying() const { return destroying_; }

    // Registered type, or nullptr for a type the scene files do not know.
    const TypeInfo* type_info() const { return type_; }
    std::string type_name() const;

    // Runs the routine's first step at once. A named routine can be stopped by name. On a
    // component already finished (its OnDestroy has run) nothing starts and the handle reads
    // as finished.
    RoutineHandle start_routine(Routine routine, std::string name = {});
    void stop_routine(std::string_view name);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines();
    bool is_running(RoutineHandle handle) const;

    // Calls a registered no-argument method after `delay` seconds of game time; with `repeat`
    // > 0 it is called again every `repeat` seconds. Calls go on while the component is
    // disabled and end with it. A finished component schedules nothing.
    void invoke(std::string_view method, double delay, double repeat = 0.0);
    // Calls `call` after `delay` seconds; `name` is what cancel and is_invoking match.
    void schedule(std::string name, std::function<void()> call, double delay);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;
    bool is_invoking() const;

    template <typename T>
    T* get_component() const;

protected:
    friend class Engine;
    friend class GameObject;
    friend class SceneReader;
    friend class ComponentHooks;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    // The empty defaults mark the component so the frame passes stop calling it.
    virtual void fixed_update() { no_fixed_update_ = true; }
    virtual void update() { no_update_ = true; }
    virtual void late_update() { no_late_update_ = true; }
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_draw_gizmos() {}

private:
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, which the start pass keeps
    bool enabled_ = true;
    bool enabled_now_ = false;  // OnEnable ran and OnDisable has not yet
    bool awoken_ = false;
    bool start_pending_ = true;
    bool destroying_ = false;
    bool removed_ = false;  // callbacks done, memory goes with the frame's clean-up
    bool no_fixed_update_ = false;
    bool no_update_ = false;
    bool no_late_update_ = false;
};

// Lets engine subsystems outside the core (physics) deliver their callbacks.
class ComponentHooks {
public:
    static void collision_enter(Component& c, const Collision& collision) {
        c.on_collision_enter(collision);
    }
    static void trigger_enter(Component& c, Collider& other) { c.on_trigger_enter(other); }
    static void trigger_exit(Component& c, Collider& other) { c.on_trigger_exit(other); }
};

}  // namespace kw::engine

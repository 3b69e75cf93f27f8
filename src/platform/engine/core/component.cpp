/*
 * Gives behaviours their access to the engine, mostly by forwarding to the routine runner and the
 * scheduler with the component itself as the owner of the work. The component holds only flags;
 * the engine decides when hooks run. Once the engine has set removed_, requests for new routines
 * or scheduled calls are dropped, because the component's memory is about to go.
 */
#include "platform/engine/core/component.hpp"

#include <stdexcept>
#include <typeinfo>

#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

// object_ is null until the component is attached, so this and engine() cannot be used in a
// constructor; awake() is the first hook that may.
Transform& Component::transform() const {
    return object_->transform();
}
Engine& Component::engine() const {
    return object_->engine();
}

void Component::set_enabled(bool enabled) {
    if (enabled == enabled_)
        return;
    // Stored before the engine is told, since component_enabled_changed() compares the wish in
    // enabled_ with the actual state in enabled_now_.
    enabled_ = enabled;
    engine().component_enabled_changed(*this);
}

// enabled_now_ already covers the object's state, because deactivating the object clears it;
// enabled_ alone would stay true there.
bool Component::is_active_and_enabled() const {
    return enabled_now_ && !destroying_;
}

std::string Component::type_name() const {
    // A type that is not registered falls back to the typeid name, whose spelling differs between
    // compilers; do not store or compare it.
    return type_ != nullptr ? type_->name : typeid(*this).name();
}

RoutineHandle Component::start_routine(Routine routine, std::string name) {
    // A finished component is about to be freed: a routine on it would outlive it.
    if (removed_)
        return RoutineHandle();
    return engine().routines().start(*this, std::move(routine), std::move(name));
}

void Component::stop_routine(std::string_view name) {
    engine().routines().stop_named(*this, name);
}
void Component::stop_routine(RoutineHandle handle) {
    engine().routines().stop(handle);
}
void Component::stop_all_routines() {
    engine().routines().stop_all(*this);
}
// The handle alone is looked up; this component plays no part in the answer.
bool Component::is_running(RoutineHandle handle) const {
    return engine().routines().is_running(handle);
}

// The method is looked up now and not when the delay ends, so a misspelt name throws at the call.
// That check comes before the removed_ test and therefore also applies to a finished component.
void Component::invoke(std::string_view method, double delay, double repeat) {
    const MethodInfo* m = type_ != nullptr ? type_->method(method) : nullptr;
    if (m == nullptr) {
        throw std::invalid_argument("no method '" + std::string(method) + "' on " + type_name());
    }
    if (removed_)
        return;
    // The callable is copied into the closure. Capturing this is sound because finish_component()
    // cancels the component's calls before its memory is freed.
    auto call = m->call;
    engine().scheduler().schedule(
        *this, std::string(method), [this, call] { call(*this, MethodArg{}); }, delay, repeat);
}

void Component::schedule(std::string name, std::function<void()> call, double delay) {
    if (removed_)
        return;
    engine().scheduler().schedule(*this, std::move(name), std::move(call), delay);
}

// invoke() files its call under the method name, so the same text given here cancels it.
void Component::cancel_invoke(std::string_view name) {
    engine().scheduler().cancel(*this, name);
}
void Component::cancel_invoke() {
    engine().scheduler().cancel_all(*this);
}
bool Component::is_invoking(std::string_view name) const {
    return engine().scheduler().is_scheduled(*this, name);
}
bool Component::is_invoking() const {
    return engine().scheduler().is_scheduled(*this);
}

}  // namespace kw::engine

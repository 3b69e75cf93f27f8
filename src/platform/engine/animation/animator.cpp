/*
 * Wraps a StateAnimator as a scene component. The listed states and transitions are built into the
 * machine on first use, and the public calls are forwarded to it, so they work even before the
 * object wakes. While enabled, the component is listed in the AnimationSystem, whose frame step
 * calls advance.
 */
#include "platform/engine/animation/animator.hpp"

#include "platform/engine/animation/animation_system.hpp"
#include "platform/engine/core/engine.hpp"
#include "platform/engine/core/game_object.hpp"
#include "platform/engine/core/log.hpp"
#include "platform/engine/core/reflection.hpp"

namespace kw::engine {

StateAnimator& Animator::model() const {
    if (!built_) {
        built_ = true;
        // States go in before transitions, since a transition is refused when it names a state the
        // machine does not have. Refused entries are logged and the build goes on with the rest.
        for (const AnimatorStateEntry& s : states) {
            if (!model_.add_state(s.name, s.length, s.loop, s.layer))
                log("Animator on " + game_object().path() + ": state '" + s.name +
                    "' is listed twice on layer " + std::to_string(s.layer));
        }
        for (const AnimatorTransitionEntry& t : transitions) {
            if (!model_.add_transition(t.from, t.to, t.parameter, t.value, t.duration, t.layer))
                log("Animator on " + game_object().path() + ": transition '" + t.from + "' -> '" +
                    t.to + "' names an unknown state");
        }
    }
    return model_;
}

void Animator::set_bool(std::string_view name, bool value) {
    model().set_bool(name, value);
}

bool Animator::get_bool(std::string_view name) const {
    return model().get_bool(name);
}

bool Animator::cross_fade(std::string_view state, float transition_length, int layer,
                          float normalized_offset) {
    return model().cross_fade(state, transition_length, layer, normalized_offset);
}

bool Animator::play(std::string_view state, int layer, float normalized_time) {
    return model().play(state, layer, normalized_time);
}

std::string_view Animator::current_state(int layer) const {
    return model().current_state(layer);
}

// Builds first, so states added in code through this reference come after those from the scene.
StateAnimator& Animator::machine() {
    return model();
}

const StateAnimator& Animator::machine() const {
    return model();
}

void Animator::advance(float dt) {
    model().step(dt);
}

// Building at waking brings faults in the scene data into the log then, unless an earlier call
// already built the machine.
void Animator::awake() {
    model();
}

void Animator::on_enable() {
    if (auto* system = engine().system<AnimationSystem>()) {
        system->add(*this);
    } else if (!warned_no_system_) {
        warned_no_system_ = true;
        log("Animator on " + game_object().path() + ": the engine has no AnimationSystem");
    }
}

void Animator::on_disable() {
    leave_system();
}

// May follow on_disable; removing a component that has already left changes nothing.
void Animator::on_destroy() {
    leave_system();
}

void Animator::leave_system() {
    if (auto* system = engine().system<AnimationSystem>())
        system->remove(*this);
}

void Animator::register_type(TypeRegistry& types) {
    types.add<Animator>("Animator")
        .field("states", &Animator::states)
        .field("transitions", &Animator::transitions);
}

}  // namespace kw::engine

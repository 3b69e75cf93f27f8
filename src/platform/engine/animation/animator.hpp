#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/animation/animation_data.hpp"
#include "platform/engine/animation/state_animator.hpp"
#include "platform/engine/core/component.hpp"

namespace kw::engine {

// A state machine of named states with boolean parameters and cross-fades (StateAnimator),
// advanced by the AnimationSystem by game time while enabled on an active object.
class Animator : public Component {
public:
    // Scene data, turned into the state machine on first use. A transition naming an unknown
    // state is left out with a log line.
    std::vector<AnimatorStateEntry> states;
    std::vector<AnimatorTransitionEntry> transitions;

    // Unknown parameters read false; setting one creates it.
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;
    // Transition to `state` lasting `transition_length` × its length, entered at
    // `normalized_offset` × its length; `layer` -1 is the first layer that has it. False for an
    // unknown state.
    bool cross_fade(std::string_view state, float transition_length, int layer = -1,
                    float normalized_offset = 0.0f);
    // Switches at once, at `normalized_time` × the state's length.
    bool play(std::string_view state, int layer = -1, float normalized_time = 0.0f);
    // The layer's state (the source during a transition); empty for an unknown layer.
    std::string_view current_state(int layer = 0) const;
    // The whole state machine, for the other queries (normalized times, transitions) and for
    // states added in code.
    StateAnimator& machine();
    const StateAnimator& machine() const;

    // Applies the transition rules and moves every layer on by `dt` game seconds (>= 0).
    // Called by the AnimationSystem.
    void advance(float dt);

    // Registers the scene type "Animator": its fields by their scene names.
    static void register_type(TypeRegistry& types);

protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    StateAnimator& model() const;
    void leave_system();

    mutable StateAnimator model_;
    mutable bool built_ = false;
    bool warned_no_system_ = false;
};

}  // namespace kw::engine

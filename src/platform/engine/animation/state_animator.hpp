#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kw::engine {

// A state machine per layer: named states with a length, cross-fades between them, boolean
// parameters and optional rules that start a cross-fade when a parameter has a value.
// Single-threaded; stepped once per frame by its owner.
//
// Time of a state runs from where it was entered and is not wrapped: the integer part of a
// looping state's normalized time counts its loops, and a non-looping state past 1 holds its
// end pose. Transition lengths are fractions of the destination state's length.
class StateAnimator {
public:
    static constexpr std::string_view kAnyState = "Any";

    // Adds a state to a layer (>= 0); the first state of a layer is where the layer starts.
    // `length` in seconds, >= 0. False (and no change) if the layer has that name already.
    bool add_state(std::string name, float length, bool loop, int layer = 0);

    // Unknown parameters read false; setting one creates it.
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;

    // While the layer is not in a transition and `parameter` == `value`, step() cross-fades
    // from `from` (or from any other state, for kAnyState) to `to` over `duration` (a fraction
    // of `to`'s length). Rules are tried in the order added; the first that fits wins. `layer`
    // -1 means the first layer that has `to`. False (and no rule) for unknown states.
    bool add_transition(std::string_view from, std::string_view to, std::string parameter,
                        bool value, float duration, int layer = -1);

    // Starts a transition to `state`, entered at `normalized_offset` × its length, lasting
    // `transition_length` × its length (<= 0: at once). `layer` -1 means the first layer that
    // has the state. During a transition the destination becomes current first, so a second
    // cross-fade starts from it. Cross-fading to the current state re-enters it. False (and no
    // change) for an unknown state.
    bool cross_fade(std::string_view state, float transition_length, int layer = -1,
                    float normalized_offset = 0.0f);
    // Switches to `state` at once, at `normalized_time` × its length, ending any transition.
    bool play(std::string_view state, int layer = -1, float normalized_time = 0.0f);

    // Applies the transition rules, then advances every layer by dt seconds (>= 0).
    void step(float dt);

    // The state the layer is in (the source, during a transition); empty for an unknown layer.
    std::string_view current_state(int layer = 0) const;
    // The destination of the layer's transition; empty when there is none.
    std::string_view next_state(int layer = 0) const;
    // Current state's time / length (0 for a zero-length state or an unknown layer).
    float normalized_time(int layer = 0) const;
    // Normalized time of the pose the current state shows: its fraction for a looping state,
    // held at 1 past the end of another.
    float pose_time(int layer = 0) const;
    // Destination's time / length during a transition, else 0.
    float next_normalized_time(int layer = 0) const;
    bool is_in_transition(int layer = 0) const;
    // 0 at the start of a transition to 1 at its end; 0 when there is none.
    float transition_progress(int layer = 0) const;

private:
    struct State {
        std::string name;
        float length;
        bool loop;
    };
    struct Rule {
        int from;  // state index, or -1 for any state
        int to;
        std::string parameter;
        bool value;
        float duration;
    };
    struct Layer {
        std::vector<State> states;
        std::vector<Rule> rules;
        int current = -1;
        float time = 0.0f;
        int next = -1;
        float next_time = 0.0f;
        float fade_length = 0.0f;
        float fade_elapsed = 0.0f;
    };

    // The layer holding `state` (the given one, or the first that has it for -1) and the
    // state's index there; nullptr if there is none.
    Layer* locate(std::string_view state, int layer, int& index);
    const Layer* layer_at(int layer) const;
    static int index_of(const Layer& layer, std::string_view state);
    static float normalized(const Layer& layer, int state, float time);
    static void begin_fade(Layer& layer, int index, float transition_length,
                           float normalized_offset);

    std::map<int, Layer> layers_;
    std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace kw::engine

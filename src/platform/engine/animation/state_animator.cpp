/*
 * Runs one independent state machine per layer over a shared set of boolean parameters. step()
 * lets a layer's rules start a fade, then moves its clocks on; cross_fade() and the rules share
 * begin_fade(), while play() switches directly. During a fade `current` stays the source and
 * `next` is the destination, each with its own time, until step() hands over. States and rules are
 * only ever appended, which keeps the indices stored in rules valid.
 */
#include "platform/engine/animation/state_animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kw::engine {

bool StateAnimator::add_state(std::string name, float length, bool loop, int layer) {
    if (layer < 0) {
        return false;
    }
    Layer& target = layers_[layer];
    // The duplicate check covers this layer only, so one name may exist on several layers; a
    // search with layer -1 then finds the lowest-numbered one.
    if (index_of(target, name) >= 0) {
        return false;
    }
    target.states.push_back({std::move(name), std::max(length, 0.0f), loop});
    if (target.current < 0) {
        target.current = 0;
    }
    return true;
}

void StateAnimator::set_bool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    if (it == bools_.end()) {
        // The key string is built only when the parameter is new; lookups compare the view
        // directly through the map's transparent ordering.
        bools_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

bool StateAnimator::get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool StateAnimator::add_transition(std::string_view from, std::string_view to,
                                   std::string parameter, bool value, float duration, int layer) {
    // `to` picks the layer and `from` is then looked up in that same layer, so a rule cannot cross
    // layers.
    int to_index = -1;
    Layer* target = locate(to, layer, to_index);
    if (target == nullptr) {
        return false;
    }
    int from_index = -1;
    if (from != kAnyState) {
        from_index = index_of(*target, from);
        if (from_index < 0) {
            return false;
        }
    }
    target->rules.push_back({from_index, to_index, std::move(parameter), value, duration});
    return true;
}

bool StateAnimator::cross_fade(std::string_view state, float transition_length, int layer,
                               float normalized_offset) {
    int index = -1;
    Layer* target = locate(state, layer, index);
    if (target == nullptr) {
        return false;
    }
    begin_fade(*target, index, transition_length, normalized_offset);
    return true;
}

bool StateAnimator::play(std::string_view state, int layer, float normalized_time) {
    int index = -1;
    Layer* target = locate(state, layer, index);
    if (target == nullptr) {
        return false;
    }
    target->current = index;
    target->time = normalized_time * target->states[static_cast<std::size_t>(index)].length;
    // Clearing `next` drops a running fade; otherwise step() would later replace the state chosen
    // here with the old destination.
    target->next = -1;
    return true;
}

void StateAnimator::step(float dt) {
    for (auto& [number, layer] : layers_) {
        // A layer in transition ignores its rules until the fade is done. Rules are tried even
        // when dt is 0, so a fade can start while time stands still.
        if (layer.next < 0) {
            for (const Rule& rule : layer.rules) {
                // An any-state rule skips a layer already in its destination; without that, it
                // would re-enter the state for as long as the parameter matched.
                const bool from_fits =
                    rule.from < 0 ? rule.to != layer.current : rule.from == layer.current;
                if (from_fits && get_bool(rule.parameter) == rule.value) {
                    // At most one rule fires per layer and step.
                    begin_fade(layer, rule.to, rule.duration, 0.0f);
                    break;
                }
            }
        }
        if (!(dt > 0.0f)) {
            continue;
        }
        layer.time += dt;
        if (layer.next >= 0) {
            // Both states keep running during a fade, so the source goes on moving while it is
            // blended out.
            layer.next_time += dt;
            layer.fade_elapsed += dt;
            if (layer.fade_elapsed >= layer.fade_length) {
                layer.current = std::exchange(layer.next, -1);
                // The destination has been running since the fade began, so it keeps its time:
                // entered at 0 with a fade of 0.5 s, it takes over at 0.5 s or slightly later.
                layer.time = layer.next_time;
            }
        }
    }
}

std::string_view StateAnimator::current_state(int layer) const {
    const Layer* found = layer_at(layer);
    if (found == nullptr || found->current < 0) {
        return {};
    }
    // The view points into the layer's state list, so adding a state to that layer can invalidate
    // it.
    return found->states[static_cast<std::size_t>(found->current)].name;
}

std::string_view StateAnimator::next_state(int layer) const {
    const Layer* found = layer_at(layer);
    if (found == nullptr || found->next < 0) {
        return {};
    }
    return found->states[static_cast<std::size_t>(found->next)].name;
}

float StateAnimator::normalized_time(int layer) const {
    const Layer* found = layer_at(layer);
    return found != nullptr ? normalized(*found, found->current, found->time) : 0.0f;
}

float StateAnimator::pose_time(int layer) const {
    const Layer* found = layer_at(layer);
    if (found == nullptr || found->current < 0) {
        return 0.0f;
    }
    const float t = normalized(*found, found->current, found->time);
    if (found->states[static_cast<std::size_t>(found->current)].loop) {
        // A looping state at 2.25 shows the pose at 0.25.
        return t - std::floor(t);
    }
    return std::min(t, 1.0f);
}

float StateAnimator::next_normalized_time(int layer) const {
    const Layer* found = layer_at(layer);
    return found != nullptr ? normalized(*found, found->next, found->next_time) : 0.0f;
}

bool StateAnimator::is_in_transition(int layer) const {
    const Layer* found = layer_at(layer);
    return found != nullptr && found->next >= 0;
}

float StateAnimator::transition_progress(int layer) const {
    const Layer* found = layer_at(layer);
    if (found == nullptr || found->next < 0 || found->fade_length <= 0.0f) {
        return 0.0f;
    }
    return std::min(found->fade_elapsed / found->fade_length, 1.0f);
}

StateAnimator::Layer* StateAnimator::locate(std::string_view state, int layer, int& index) {
    if (layer >= 0) {
        auto it = layers_.find(layer);
        if (it == layers_.end()) {
            return nullptr;
        }
        index = index_of(it->second, state);
        return index >= 0 ? &it->second : nullptr;
    }
    // The map is ordered by layer number, so the lowest layer with the state wins. Any negative
    // layer searches this way, not just -1.
    for (auto& [number, candidate] : layers_) {
        index = index_of(candidate, state);
        if (index >= 0) {
            return &candidate;
        }
    }
    return nullptr;
}

const StateAnimator::Layer* StateAnimator::layer_at(int layer) const {
    auto it = layers_.find(layer);
    return it != layers_.end() ? &it->second : nullptr;
}

int StateAnimator::index_of(const Layer& layer, std::string_view state) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == state) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

float StateAnimator::normalized(const Layer& layer, int state, float time) {
    if (state < 0) {
        return 0.0f;
    }
    const float length = layer.states[static_cast<std::size_t>(state)].length;
    return length > 0.0f ? time / length : 0.0f;
}

void StateAnimator::begin_fade(Layer& layer, int index, float transition_length,
                               float normalized_offset) {
    // The source of a running fade is dropped, and the new fade starts from the old destination at
    // the time it had reached.
    if (layer.next >= 0) {
        layer.current = layer.next;
        layer.time = layer.next_time;
    }
    const float length = layer.states[static_cast<std::size_t>(index)].length;
    // The fraction is of the destination's length: 0.25 into a 2 s state fades for 0.5 s. A
    // zero-length destination gives 0 and so switches at once.
    const float fade = transition_length * length;
    if (fade <= 0.0f) {
        layer.current = index;
        layer.time = normalized_offset * length;
        layer.next = -1;
        return;
    }
    // `current` and its time are left alone, so the source stays the reported state until step()
    // completes the fade.
    layer.next = index;
    layer.next_time = normalized_offset * length;
    layer.fade_length = fade;
    layer.fade_elapsed = 0.0f;
}

}  // namespace kw::engine

/*
 * Plays named clips and blends the curve values they drive. play() and cross_fade() set which
 * states are enabled and where their weights are heading; step() then moves each enabled state's
 * time and fade, and sample() reads the outcome without changing playback. Each entry keeps clip,
 * state and fade together, and halt() is the common way back to the stopped condition. The owner
 * calls step() before sample(), since a Once clip's end value is held only until the next step.
 */
#include "platform/engine/animation/clip_animation.hpp"

#include <algorithm>
#include <cmath>

namespace kw::engine {

float ClipState::normalized_time() const {
    return length > 0.0f ? time / length : 0.0f;
}

void ClipState::set_normalized_time(float t) {
    time = t * length;
}

ClipState& ClipAnimation::add_clip(Clip clip) {
    // Curve::evaluate() searches the keys by time, so they must ascend. The stable sort keeps keys
    // of equal time in their given order, which decides the value after a jump.
    for (Curve& curve : clip.curves) {
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    }
    Entry* entry = find(clip.name);
    if (entry == nullptr) {
        entry = &entries_.emplace_back();
    }
    // Replacing a clip assigns into the existing entry, so references handed out earlier now see
    // the reset state, with speed 1 and layer 0 again.
    ClipState fresh;
    fresh.name = clip.name;
    fresh.length = std::max(clip.length, 0.0f);
    fresh.wrap_mode = clip.wrap;
    entry->clip = std::move(clip);
    entry->state = std::move(fresh);
    entry->fade = Fade{};
    entry->just_ended = false;
    return entry->state;
}

ClipState* ClipAnimation::state(std::string_view name) {
    Entry* entry = find(name);
    return entry != nullptr ? &entry->state : nullptr;
}

const ClipState* ClipAnimation::state(std::string_view name) const {
    const Entry* entry = find(name);
    return entry != nullptr ? &entry->state : nullptr;
}

void ClipAnimation::set_wrap_mode(WrapMode mode) {
    wrap_mode_ = mode;
    for (Entry& entry : entries_) {
        entry.state.wrap_mode = mode;
    }
}

bool ClipAnimation::play(std::string_view name) {
    Entry* chosen = find(name);
    if (chosen == nullptr) {
        return false;
    }
    // Only the chosen state's own layer is cleared; states on other layers play on and are blended
    // in sample().
    for (Entry& entry : entries_) {
        if (&entry != chosen && entry.state.layer == chosen->state.layer) {
            halt(entry);
        }
    }
    chosen->state.enabled = true;
    chosen->state.weight = 1.0f;
    // Drops a fade still under way, which would otherwise go on pulling the weight, for example
    // down to 0 and into halt().
    chosen->fade = Fade{};
    return true;
}

bool ClipAnimation::cross_fade(std::string_view name, float fade_length) {
    Entry* chosen = find(name);
    if (chosen == nullptr) {
        return false;
    }
    if (fade_length <= 0.0f) {
        return play(name);
    }
    // A state that is already playing fades from its present weight, so reversing a half-finished
    // fade causes no jump.
    if (!chosen->state.enabled) {
        chosen->state.enabled = true;
        chosen->state.weight = 0.0f;
    }
    // Each weight covers its whole distance in fade_length, as the caller asked.
    auto fade_to = [fade_length](Entry& entry, float target) {
        entry.fade.active = true;
        entry.fade.target = target;
        // A state at weight 0.6 fading to 0 over 0.3 s gets a rate of 2 per second. The rate is
        // fixed here, so a weight written during the fade changes how long it takes.
        entry.fade.rate = std::abs(target - entry.state.weight) / fade_length;
    };
    fade_to(*chosen, 1.0f);
    for (Entry& entry : entries_) {
        if (&entry != chosen && entry.state.enabled && entry.state.layer == chosen->state.layer) {
            fade_to(entry, 0.0f);
        }
    }
    return true;
}

void ClipAnimation::stop() {
    for (Entry& entry : entries_) {
        halt(entry);
    }
}

bool ClipAnimation::stop(std::string_view name) {
    Entry* entry = find(name);
    if (entry == nullptr) {
        return false;
    }
    halt(*entry);
    return true;
}

void ClipAnimation::rewind() {
    for (Entry& entry : entries_) {
        entry.state.time = 0.0f;
    }
}

bool ClipAnimation::rewind(std::string_view name) {
    Entry* entry = find(name);
    if (entry == nullptr) {
        return false;
    }
    entry->state.time = 0.0f;
    return true;
}

bool ClipAnimation::is_playing(std::string_view name) const {
    const Entry* entry = find(name);
    return entry != nullptr && entry->state.enabled;
}

bool ClipAnimation::is_playing() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& entry) { return entry.state.enabled; });
}

void ClipAnimation::step(float dt) {
    // The end marks are cleared before the dt check, so even a step of 0 ends the one-sample life
    // of a finished clip's last value.
    for (Entry& entry : entries_) {
        entry.just_ended = false;
    }
    if (!(dt > 0.0f)) {
        return;
    }
    for (Entry& entry : entries_) {
        if (!entry.state.enabled) {
            continue;
        }
        advance_time(entry, dt);
        // advance_time() may have halted the state at its end, which also cleared its fade.
        if (entry.state.enabled) {
            advance_fade(entry, dt);
        }
    }
}

std::vector<std::pair<std::string_view, float>> ClipAnimation::sample() const {
    // Every soldier samples each frame: one flat list, sorted once, instead of a map of lists.
    std::vector<Contribution>& parts = scratch_;
    parts.clear();
    for (const Entry& entry : entries_) {
        const bool live = entry.state.enabled;
        if (!live && !entry.just_ended) {
            continue;
        }
        // halt() has already zeroed the weight and time of a state that just ended, so the values
        // saved in advance_time() stand in for them. If it was played again since, the live values
        // win.
        const float weight = live ? entry.state.weight : entry.end_weight;
        if (!(weight > 0.0f)) {
            continue;
        }
        const float time = live ? entry.state.time : entry.end_time;
        for (const Curve& curve : entry.clip.curves) {
            parts.push_back(
                {curve.target, entry.state.layer, std::min(weight, 1.0f), curve.evaluate(time)});
        }
    }
    // By target, then higher layers first; entries of one layer keep their order.
    std::stable_sort(parts.begin(), parts.end(), [](const Contribution& a, const Contribution& b) {
        return a.target != b.target ? a.target < b.target : a.layer > b.layer;
    });

    std::vector<std::pair<std::string_view, float>> result;
    for (std::size_t i = 0; i < parts.size();) {
        const std::string_view target = parts[i].target;
        // `open` is the share not yet taken by higher layers. With value 8 at weight 0.25 on layer
        // 1 and value 4 at weight 1 on layer 0, layer 1 adds 2 and leaves 0.75 open, layer 0 adds
        // 3, and the result is 5.
        float open = 1.0f;
        float sum = 0.0f;
        while (i < parts.size() && parts[i].target == target) {
            const int layer = parts[i].layer;
            float layer_weight = 0.0f;
            float layer_sum = 0.0f;
            for (; i < parts.size() && parts[i].target == target && parts[i].layer == layer; ++i) {
                layer_weight += parts[i].weight;
                layer_sum += parts[i].weight * parts[i].value;
            }
            // Once the share is used up, lower layers add nothing, but the loop above still has to
            // walk past their parts to reach the next target.
            if (open > 1e-6f) {
                const float share = open * std::min(layer_weight, 1.0f);
                sum += share * (layer_sum / layer_weight);
                open -= share;
            }
        }
        result.emplace_back(target, sum / (1.0f - open));
    }
    return result;
}

ClipAnimation::Entry* ClipAnimation::find(std::string_view name) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [name](const Entry& entry) { return entry.clip.name == name; });
    return it != entries_.end() ? &*it : nullptr;
}

const ClipAnimation::Entry* ClipAnimation::find(std::string_view name) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [name](const Entry& entry) { return entry.clip.name == name; });
    return it != entries_.end() ? &*it : nullptr;
}

void ClipAnimation::halt(Entry& entry) {
    entry.state.enabled = false;
    entry.state.time = 0.0f;
    entry.state.weight = 0.0f;
    entry.fade = Fade{};
}

void ClipAnimation::advance_time(Entry& entry, float dt) {
    ClipState& s = entry.state;
    s.time += dt * s.speed;
    switch (s.wrap_mode) {
        case WrapMode::Loop:
            if (s.length > 0.0f) {
                // fmod keeps the sign of the time, so backward play needs the correction below:
                // with length 2, a time of -0.5 becomes 1.5, while 2.5 becomes 0.5.
                s.time = std::fmod(s.time, s.length);
                if (s.time < 0.0f) {
                    s.time += s.length;
                }
            } else {
                s.time = 0.0f;
            }
            break;
        case WrapMode::ClampForever:
            s.time = std::clamp(s.time, 0.0f, s.length);
            break;
        case WrapMode::Once: {
            // The end depends on the direction of play. A backward state started at time 0
            // therefore ends in its first step, unless its time is moved into the clip first.
            const bool past_end = s.speed > 0.0f && s.time >= s.length;
            const bool past_start = s.speed < 0.0f && s.time <= 0.0f;
            if (past_end || past_start) {
                entry.just_ended = true;
                // Saved before halt() wipes them. The time is the exact end, not the overshoot: a
                // clip of length 1 stepped to 1.04 is sampled at 1.
                entry.end_time = past_end ? s.length : 0.0f;
                entry.end_weight = s.weight;
                halt(entry);
            }
            break;
        }
    }
}

void ClipAnimation::advance_fade(Entry& entry, float dt) {
    if (!entry.fade.active) {
        return;
    }
    float& weight = entry.state.weight;
    const float target = entry.fade.target;
    const float move = entry.fade.rate * dt;
    // The slack lets a fade end on the step that should end it, despite rounding.
    if (std::abs(target - weight) <= move + 1e-5f) {
        weight = target;
        entry.fade.active = false;
        // A finished fade-out stops and rewinds the state without marking it as just ended, so it
        // adds nothing to the next sample.
        if (target <= 0.0f) {
            halt(entry);
        }
    } else {
        weight += weight < target ? move : -move;
    }
}

}  // namespace kw::engine

/*
 * Finds a curve's value at a time by binary search and linear interpolation; the keys must already
 * be sorted.
 */
#include "platform/engine/animation/curve.hpp"

#include <algorithm>

namespace kw::engine {

float Curve::evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key later than `time`. For keys (0, 10) and (2, 20), time 0.5 gives 12.5.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *after;
    const Keyframe& a = *(after - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) {
        return b.value;
    }
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace kw::engine

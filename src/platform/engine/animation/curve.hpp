#pragma once

#include <string>
#include <vector>

namespace kw::engine {

struct Keyframe {
    float time = 0.0f;  // seconds into the clip
    float value = 0.0f;
};

// A float over clip time, written into one field of a component while its clip plays.
struct Curve {
    std::string target;          // "Component.field", e.g. "CameraKick.CameraYawAmt"
    std::vector<Keyframe> keys;  // ascending time

    // Linear between neighbouring keys, held at the first and last key outside them; 0 when
    // there are no keys. `time` in seconds.
    float evaluate(float time) const;
};

}  // namespace kw::engine

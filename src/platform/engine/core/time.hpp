#pragma once

#include <cstdint>

namespace kw::engine {

// The engine's clocks for the current frame. Game time is scaled by `time_scale`; the unscaled
// clocks follow the real frame durations (capped by `max_delta_time`).
struct Time {
    double time = 0.0;                   // game seconds since the engine started
    float delta_time = 0.0f;             // game seconds of this frame (the fixed step inside it)
    float smooth_delta_time = 0.0f;      // delta_time smoothed over recent frames
    float fixed_delta_time = 0.02f;      // game seconds per fixed step
    float time_scale = 1.0f;             // 0 pauses game time; below 1 slows it
    float max_delta_time = 1.0f / 3.0f;  // cap on one frame's real duration, seconds
    double unscaled_time = 0.0;
    float unscaled_delta_time = 0.0f;
    double fixed_time = 0.0;             // game time of the last fixed step
    std::uint64_t frame_count = 0;       // frames begun since the engine started
    std::uint64_t fixed_step_count = 0;  // fixed steps run since the engine started
    double level_load_time = 0.0;        // game time when the current scene was loaded

    double time_since_level_load() const { return time - level_load_time; }
};

}  // namespace kw::engine

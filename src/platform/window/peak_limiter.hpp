#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kw::window {

// The last stage of the mix: keeps every stereo sample at or below kCeiling however many
// voices add up, so a volley of shots cannot clip the device. It looks ahead 1.5 ms: the sum
// comes out lookahead_frames() - 1 frames late, and over the look-ahead the gain slopes down to
// what the loudest coming frame allows, then recovers over about 80 ms. One gain for both sides
// keeps the stereo picture; a mix that stays below the ceiling passes untouched (only delayed).
// No allocation after construction: it runs inside the audio callback.
class PeakLimiter {
public:
    // -1.2 dBFS: below -1 dBFS with room for a device's rounding.
    static constexpr float kCeiling = 0.87f;

    // `device_rate` in frames per second, > 0.
    explicit PeakLimiter(int device_rate);

    // Replaces `stereo` (interleaved left, right; even length) by its limited, delayed self.
    void process(std::span<float> stereo);

    std::size_t lookahead_frames() const { return window_; }

private:
    // Lowest allowed gain of the last window_ frames: a queue of rising gains.
    float push_lowest(float allowed);

    std::size_t window_;
    float recover_;  // share of the way back toward 1 per frame
    std::size_t frame_ = 0;
    std::vector<float> delayed_;  // window_ - 1 stereo frames, a ring
    std::vector<float> minima_;   // the queue's gains, a ring of window_
    std::vector<std::size_t> minima_at_;
    std::size_t minima_head_ = 0;
    std::size_t minima_size_ = 0;
    std::vector<float> held_;  // the last window_ held gains, a ring
    double held_sum_;
    float gain_ = 1.0f;
};

}  // namespace kw::window

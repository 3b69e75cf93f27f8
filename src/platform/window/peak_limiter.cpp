#include "platform/window/peak_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace kw::window {
namespace {

constexpr float kLookaheadSeconds = 0.0015f;
constexpr float kReleaseSeconds = 0.08f;

}  // namespace

PeakLimiter::PeakLimiter(int device_rate)
    : window_(static_cast<std::size_t>(
          std::max(1.0f, std::round(kLookaheadSeconds * static_cast<float>(device_rate))))),
      recover_(1.0f - std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(device_rate)))),
      delayed_(2 * (window_ - 1), 0.0f),
      minima_(window_, 1.0f),
      minima_at_(window_, 0),
      held_(window_, 1.0f),
      held_sum_(static_cast<double>(window_)) {}

float PeakLimiter::push_lowest(float allowed) {
    if (minima_size_ > 0 && frame_ - minima_at_[minima_head_] >= window_) {
        minima_head_ = (minima_head_ + 1) % window_;
        --minima_size_;
    }
    // Gains at or above the new one can never be the lowest again.
    while (minima_size_ > 0 && minima_[(minima_head_ + minima_size_ - 1) % window_] >= allowed)
        --minima_size_;
    const std::size_t tail = (minima_head_ + minima_size_) % window_;
    minima_[tail] = allowed;
    minima_at_[tail] = frame_;
    ++minima_size_;
    return minima_[minima_head_];
}

void PeakLimiter::process(std::span<float> stereo) {
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const float peak = std::max(std::abs(stereo[i]), std::abs(stereo[i + 1]));
        const float lowest = push_lowest(peak > kCeiling ? kCeiling / peak : 1.0f);
        // Falls at once to the lowest gain ahead, rises slowly; the average over the window
        // turns the fall into a slope that still reaches that gain before its frame leaves the
        // delay, since every gain averaged was already the lowest over that frame.
        gain_ = lowest < gain_ ? lowest : gain_ + (lowest - gain_) * recover_;
        const std::size_t slot = frame_ % window_;
        held_sum_ += static_cast<double>(gain_) - static_cast<double>(held_[slot]);
        held_[slot] = gain_;
        const float smooth =
            std::min(1.0f, static_cast<float>(held_sum_ / static_cast<double>(window_)));
        float left = stereo[i] * smooth;
        float right = stereo[i + 1] * smooth;
        if (!delayed_.empty()) {
            // The slot holds the frame window_ - 1 frames older than this one.
            const std::size_t at = (frame_ % (window_ - 1)) * 2;
            left = delayed_[at] * smooth;
            right = delayed_[at + 1] * smooth;
            delayed_[at] = stereo[i];
            delayed_[at + 1] = stereo[i + 1];
        }
        stereo[i] = left;
        stereo[i + 1] = right;
        ++frame_;
    }
}

}  // namespace kw::window

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/window/peak_limiter.hpp"

namespace kw::window {
namespace {

constexpr int kRate = 48000;
const float kMinusOneDecibel = std::pow(10.0f, -1.0f / 20.0f);

// `frames` stereo frames of `signal(frame)` on both sides, through one limiter in buffers of
// 1024 frames as the device asks for them.
std::vector<float> limited(int frames, const std::function<float(int)>& signal) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
        stereo[2 * static_cast<std::size_t>(i)] = stereo[2 * static_cast<std::size_t>(i) + 1] =
            signal(i);
    PeakLimiter limiter(kRate);
    for (std::size_t at = 0; at < stereo.size(); at += 2048)
        limiter.process(
            std::span<float>(stereo).subspan(at, std::min<std::size_t>(2048, stereo.size() - at)));
    return stereo;
}

float peak_of(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float x : samples)
        peak = std::max(peak, std::abs(x));
    return peak;
}

// Decaying bursts of seeded noise, each peaking near full scale, started every few ms.
float volley(int frame) {
    float sum = 0.0f;
    for (int shot = 0; shot < 40; ++shot) {
        const int start = shot * 211;
        if (frame < start)
            break;
        std::uint32_t h = static_cast<std::uint32_t>(frame * 2654435761u + shot * 40503u);
        h ^= h >> 15;
        const float noise = static_cast<float>(h % 2001) / 1000.0f - 1.0f;
        sum += 0.99f * noise * std::exp(-static_cast<float>(frame - start) / 2000.0f);
    }
    return sum;
}

TEST(PeakLimiter, LoudInputOfEveryShapeStaysAtTheCeiling) {
    struct Case {
        const char* name;
        std::function<float(int)> signal;
    };
    const Case cases[] = {
        {"a volley of shots", volley},
        {"a sine at three times full scale",
         [](int i) { return 3.0f * std::sin(static_cast<float>(i) * 0.05f); }},
        {"one spike of 10 in silence", [](int i) { return i == 5000 ? 10.0f : 0.0f; }},
        {"loud from the first frame", [](int) { return -4.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> out = limited(kRate / 2, c.signal);
        EXPECT_LE(peak_of(out), PeakLimiter::kCeiling + 1e-6f);
        EXPECT_LT(peak_of(out), kMinusOneDecibel);
        EXPECT_GT(peak_of(out), 0.5f);
    }
}

TEST(PeakLimiter, AQuietMixPassesUntouchedOnlyDelayed) {
    const auto quiet = [](int i) { return 0.8f * std::sin(static_cast<float>(i) * 0.01f); };
    const std::vector<float> out = limited(4096, quiet);
    const int delay = static_cast<int>(PeakLimiter(kRate).lookahead_frames()) - 1;
    EXPECT_GT(delay, 0);
    for (int i = 0; i < 4096; ++i) {
        const float expected = i < delay ? 0.0f : quiet(i - delay);
        ASSERT_FLOAT_EQ(out[2 * static_cast<std::size_t>(i)], expected) << "frame " << i;
    }
}

TEST(PeakLimiter, TheGainSlopesDownAheadOfALoudStretchAndRecoversAfterIt) {
    // A level of 0.5, 0.1 s at 2.0, then 0.5 again: on a steady level the gain shows directly.
    const auto level = [](int i) { return i < 1000 || i >= 1000 + kRate / 10 ? 0.5f : 2.0f; };
    const std::vector<float> out = limited(kRate, level);
    const PeakLimiter probe(kRate);
    const auto window = static_cast<int>(probe.lookahead_frames());
    const int delay = window - 1;
    float previous = 1.0f;
    float biggest_change = 0.0f;
    for (int i = delay; i < kRate; ++i) {
        const float gain = out[2 * static_cast<std::size_t>(i)] / level(i - delay);
        biggest_change = std::max(biggest_change, std::abs(gain - previous));
        previous = gain;
    }
    // At most 1 / look-ahead per frame: a slope, never a step that would click.
    EXPECT_LE(biggest_change, 1.0f / static_cast<float>(window) + 1e-5f);
    EXPECT_NEAR(out[2 * static_cast<std::size_t>(1000 + delay + kRate / 20)], PeakLimiter::kCeiling,
                1e-5f);
    // Well after the loud stretch the quieter level is heard whole again.
    EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace kw::window

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sound_synth/dsp.hpp"

namespace kw::sound_synth {
namespace {

float peak_of(const Samples& s) {
    float peak = 0.0f;
    for (float x : s)
        peak = std::max(peak, std::abs(x));
    return peak;
}

TEST(LimitPeaks, QuietSoundsPassAsTheyAreAndLoudOnesMeetTheCeilingOnBothSidesAlike) {
    Samples quiet;
    for (int i = 0; i < 2000; ++i)
        quiet.push_back(0.8f * std::sin(static_cast<float>(i) * 0.03f));
    Samples limited = quiet;
    limit_peaks(limited, 1);
    EXPECT_EQ(limited, quiet);

    // A stereo shot over a steady hum, its right side half the left, loud from the first frame.
    const auto level = [](int i) {
        return (1.5f * std::exp(-static_cast<float>(i) / 800.0f) + 0.3f) *
               std::sin(static_cast<float>(i) * 0.2f + 1.0f);
    };
    constexpr int kFrames = 12000;
    Samples shot;
    for (int i = 0; i < kFrames; ++i) {
        const float x = level(i);
        shot.push_back(x);
        shot.push_back(0.5f * x);
    }
    limit_peaks(shot, 2);
    EXPECT_LE(peak_of(shot), kPeakCeiling + 1e-6f);
    EXPECT_GT(peak_of(shot), kPeakCeiling * 0.95f);
    for (std::size_t i = 0; i < shot.size(); i += 2)
        ASSERT_NEAR(shot[i + 1], 0.5f * shot[i], 1e-6f) << "one gain for both sides";
    // The hum, long after the shot, is heard at its own level again.
    for (int i = kFrames - 200; i < kFrames; ++i)
        ASSERT_NEAR(shot[2 * static_cast<std::size_t>(i)], level(i), 0.3f * 0.01f) << i;
}

}  // namespace
}  // namespace kw::sound_synth

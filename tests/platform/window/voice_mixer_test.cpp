#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/window/voice_mixer.hpp"

namespace kw::window {
namespace {

// A mono clip whose frame i holds i / 100, so that a mixed value tells where a voice read.
PcmClip ramp(int frames) {
    PcmClip clip{100, 1, {}};
    for (int i = 0; i < frames; ++i)
        clip.samples.push_back(static_cast<float>(i) / 100.0f);
    return clip;
}

// The command keeps a pointer to the clip, so the clip must outlive the voice; do not pass a
// temporary.
MixCommand play(std::uint64_t id, const PcmClip& clip, double rate = 1.0, bool loop = false,
                double position = 0.0) {
    MixCommand c;
    c.kind = MixCommand::Kind::Play;
    c.voice = id;
    c.clip = &clip;
    c.position = position;
    c.rate = rate;
    c.gain_left = 1.0f;
    c.gain_right = 1.0f;
    c.loop = loop;
    return c;
}

// Renders `frames` stereo frames and returns every other sample, the left ones. The voices move on
// even if the result is dropped.
std::vector<float> left_of(VoiceMixer& mixer, int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    mixer.render(stereo);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i)
        left.push_back(stereo[static_cast<std::size_t>(i) * 2]);
    return left;
}

void expect_near(const std::vector<float>& actual, const std::vector<float>& expected) {
    // Stops this helper before the loop could read past the shorter vector.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
}

// A device rate far above the fade length's needs: at 100 Hz a 5 ms fade is one frame.
constexpr int kRate = 100;

TEST(VoiceMixer, RateReadsFasterOrSlowerWithInterpolationAndAVoiceEndsAtItsClip) {
    const PcmClip clip = ramp(5);
    VoiceMixer mixer(kRate);
    mixer.apply(play(1, clip, 2.0));
    // At rate 2 the voice reads frames 0, 2 and 4. The next position, 6, is past the five frames,
    // so the output is silent and the voice is gone.
    expect_near(left_of(mixer, 4), {0.0f, 0.02f, 0.04f, 0.0f});
    EXPECT_EQ(mixer.voice_count(), 0u);

    mixer.apply(play(2, clip, 0.5));
    // Between the last frame and the end it holds the last value rather than read past.
    expect_near(left_of(mixer, 10),
                {0.0f, 0.005f, 0.01f, 0.015f, 0.02f, 0.025f, 0.03f, 0.035f, 0.04f, 0.04f});
    // Ten steps of 0.5 bring the position to 5, the clip's length, so the voice ends with this
    // buffer.
    EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST(VoiceMixer, ALoopWrapsToItsStartAndKeepsPlaying) {
    const PcmClip clip = ramp(3);
    VoiceMixer mixer(kRate);
    mixer.apply(play(1, clip, 1.5, true));
    // 0, 1.5 (between 1 and 2), 3 → 0, 4.5 → 1.5 (between 1 and 2), 6 → 0
    expect_near(left_of(mixer, 5), {0.0f, 0.015f, 0.0f, 0.015f, 0.0f});
    EXPECT_TRUE(mixer.has_voice(1));
}

TEST(VoiceMixer, VoicesLayerWithTheirOwnGainsAndGainChangesRampOverABuffer) {
    PcmClip ones{100, 1, std::vector<float>(100, 0.25f)};
    VoiceMixer mixer(kRate);
    MixCommand a = play(1, ones);
    a.gain_left = 1.0f;
    a.gain_right = 0.0f;
    MixCommand b = play(2, ones);
    b.gain_left = 0.5f;
    b.gain_right = 1.0f;
    mixer.apply(a);
    mixer.apply(b);
    std::vector<float> stereo(4);
    mixer.render(stereo);
    // Left is 0.25 × 1 + 0.25 × 0.5 = 0.375; right is 0.25 × 0 + 0.25 × 1 = 0.25.
    EXPECT_NEAR(stereo[0], 0.375f, 1e-6f);
    EXPECT_NEAR(stereo[1], 0.25f, 1e-6f);

    MixCommand louder = a;
    louder.kind = MixCommand::Kind::Update;
    louder.gain_right = 1.0f;
    mixer.apply(louder);
    // Eight samples are four frames, and the ramp is spread over exactly this buffer. The first
    // right sample is voice 2's 0.25 plus 0.25 × 0.25, or 0.3125.
    std::vector<float> ramped(8);
    mixer.render(ramped);
    // Right side of voice 1 goes 0 → 1 over four frames: 0.25, 0.5, 0.75, 1 of its 0.25.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(ramped[static_cast<std::size_t>(2 * i + 1)], 0.25f + 0.0625f * (i + 1), 1e-6f);
}

TEST(VoiceMixer, StopFadesOutAndAStartMidClipFadesIn) {
    PcmClip ones{48000, 1, std::vector<float>(48000, 0.5f)};
    VoiceMixer mixer(48000);  // fades of 240 frames
    // The mix leaves the limiter this many frames late.
    const std::size_t late = PeakLimiter(48000).lookahead_frames() - 1;
    const auto at = [late](std::size_t frame) { return 2 * (frame + late); };
    mixer.apply(play(1, ones));
    std::vector<float> stereo(2 * 100);
    mixer.render(stereo);
    EXPECT_FLOAT_EQ(stereo[at(0)], 0.5f);  // from the clip's start: no fade in

    MixCommand stop;
    stop.kind = MixCommand::Kind::Stop;
    stop.voice = 1;
    mixer.apply(stop);
    std::vector<float> fading(2 * 400);
    mixer.render(fading);
    EXPECT_LT(fading[at(0)], 0.5f);
    EXPECT_GT(fading[at(0)], 0.49f);
    EXPECT_NEAR(fading[at(120)], 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(fading[at(240)], 0.0f);
    EXPECT_FALSE(mixer.has_voice(1));

    mixer.apply(play(2, ones, 1.0, false, 1000.0));
    std::vector<float> joining(2 * 400);
    mixer.render(joining);
    EXPECT_LT(joining[at(0)], 0.01f);
    EXPECT_FLOAT_EQ(joining[at(299)], 0.5f);
}

TEST(VoiceMixer, UpdateWithSeekJumpsAndWithoutKeepsItsOwnPosition) {
    const PcmClip clip = ramp(50);
    VoiceMixer mixer(kRate);
    mixer.apply(play(1, clip));
    // Rendered only to bring the voice to frame 2.
    left_of(mixer, 2);
    MixCommand update = play(1, clip);
    update.kind = MixCommand::Kind::Update;
    update.position = 40.0;
    mixer.apply(update);
    // The position 40 in the command is ignored without `seek`: the voice reads its own frame 2,
    // which holds 0.02.
    expect_near(left_of(mixer, 1), {0.02f});
    update.seek = true;
    mixer.apply(update);
    // With `seek` it reads frame 40, which holds 0.4.
    expect_near(left_of(mixer, 1), {0.4f});
}

TEST(VoiceMixer, AFullMixerGivesTheQuietestVoiceUpForANewOne) {
    PcmClip ones{100, 1, std::vector<float>(1000, 1.0f)};
    VoiceMixer mixer(kRate);
    for (std::uint64_t id = 1; id <= VoiceMixer::kMaxVoices; ++id) {
        MixCommand c = play(id, ones);
        // Voice 7 has half the gain of the others, so it is the one to give way. The ids need
        // kMaxVoices to be at least 7 and below 1000.
        c.gain_left = c.gain_right = id == 7 ? 0.001f : 0.002f;
        mixer.apply(c);
    }
    // Nothing has been rendered yet, so the choice must rest on the gains in the commands.
    mixer.apply(play(1000, ones));
    EXPECT_EQ(mixer.voice_count(), VoiceMixer::kMaxVoices);
    EXPECT_TRUE(mixer.has_voice(1000));
    EXPECT_FALSE(mixer.has_voice(7));
}

TEST(VoiceMixer, AVolleyOfEveryVoiceAtFullScaleStaysBelowMinusOneDecibel) {
    // A shot as loud as the files get: a hard onset, then a ringing decay, near full scale.
    PcmClip shot{44100, 1, {}};
    for (int i = 0; i < 44100 / 2; ++i)
        shot.samples.push_back(0.99f * std::exp(-static_cast<float>(i) / 3000.0f) *
                               std::sin(static_cast<float>(i) * 0.3f));
    VoiceMixer mixer(48000);
    float peak = 0.0f;
    std::vector<float> stereo(2 * 1024);
    for (std::uint64_t id = 1; id <= VoiceMixer::kMaxVoices; ++id) {
        // Shots start a few frames apart, some in every buffer, so their peaks pile up.
        mixer.apply(play(id, shot, 44100.0 / 48000.0, false, static_cast<double>(id % 5)));
        if (id % 16 == 0) {
            mixer.render(stereo);
            for (float x : stereo)
                peak = std::max(peak, std::abs(x));
        }
    }
    for (int buffer = 0; buffer < 30; ++buffer) {
        mixer.render(stereo);
        for (float x : stereo)
            peak = std::max(peak, std::abs(x));
    }
    EXPECT_GT(peak, 0.8f);
    EXPECT_LT(peak, std::pow(10.0f, -1.0f / 20.0f));
}

}  // namespace
}  // namespace kw::window

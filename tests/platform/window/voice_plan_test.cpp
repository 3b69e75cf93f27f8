/*
 * Checks the gains worked out for a voice's left and right side, and the tracker that turns
 * successive lists of wanted voices into mixer commands. The pan and spatial tests compare single
 * calls with worked values. The tracker tests depend on order: each step passes the voices that
 * should sound now and the time since the last step, and the tracker compares them with what it
 * remembers. An early step therefore often only sets up the state that a later one is checked
 * against.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/window/voice_plan.hpp"

namespace kw::window {
namespace {

TEST(PanGain, CentreIsFullOnBothSidesAndEachSideFallsAlongAQuarterCosine) {
    struct Case {
        float pan, left, right;
    };
    // Half-way to one side, the far side is at cos(45°), about 0.707, while the near side stays at
    // 1. A pan of 7 is treated as 1.
    const float half = std::cos(0.25f * 3.14159265f);
    for (const Case& c :
         {Case{0.0f, 1.0f, 1.0f}, Case{1.0f, 0.0f, 1.0f}, Case{-1.0f, 1.0f, 0.0f},
          Case{0.5f, half, 1.0f}, Case{-0.5f, 1.0f, half}, Case{7.0f, 0.0f, 1.0f}}) {
        const StereoGain g = pan_gain(c.pan);
        EXPECT_NEAR(g.left, c.left, 1e-6f) << "pan " << c.pan;
        EXPECT_NEAR(g.right, c.right, 1e-6f) << "pan " << c.pan;
    }
}

struct PlaceCase {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // accepts there, without spaces or dashes.
    std::string name;
    engine::AudioRolloff rolloff;
    float blend;
    glm::vec3 position;
    float loudness;  // the louder side's gain for volume 0.5
    int side;        // -1 left louder, 0 even, +1 right louder
};

class SpatialGain : public ::testing::TestWithParam<PlaceCase> {};

// The listener stands at (0, 0, 10), its right toward +X; min distance 2, max 20.
TEST_P(SpatialGain, FollowsDistanceRollOffAndDirectionWeighedByTheBlend) {
    const PlaceCase& c = GetParam();
    engine::AudioSource source;
    source.rolloff = c.rolloff;
    source.spatial_blend = c.blend;
    source.min_distance = 2.0f;
    source.max_distance = 20.0f;
    const Listener listener{{0.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 0.0f}};
    const StereoGain g = spatial_gain(source, 0.5f, c.position, listener);
    // The louder side carries the full distance gain; direction only lowers the other one.
    EXPECT_NEAR(std::max(g.left, g.right), c.loudness, 1e-5f);
    if (c.side == 0)
        EXPECT_FLOAT_EQ(g.left, g.right);
    else
        EXPECT_EQ(g.right > g.left, c.side > 0);
}

using enum engine::AudioRolloff;
// Logarithmic gain is min / distance: at 8 it is 2/8, times volume 0.5 gives 0.125, and past 20 it
// stays at 2/20, giving 0.05. Linear gain at distance 11 is (20 - 11) / (20 - 2) = 0.5, giving
// 0.25. With half blend, a silent linear source still keeps half its flat volume, 0.25. Places
// straight along Z favour neither side.
INSTANTIATE_TEST_SUITE_P(
    Places, SpatialGain,
    ::testing::Values(
        PlaceCase{"FlatIgnoresPlace", Logarithmic, 0.0f, {40.0f, 0.0f, 10.0f}, 0.5f, 0},
        PlaceCase{"InsideMinDistance", Logarithmic, 1.0f, {0.0f, 0.0f, 11.0f}, 0.5f, 0},
        PlaceCase{"LogarithmicAtEight", Logarithmic, 1.0f, {0.0f, 0.0f, 18.0f}, 0.125f, 0},
        PlaceCase{"LogarithmicHeldAtMax", Logarithmic, 1.0f, {0.0f, 0.0f, 110.0f}, 0.05f, 0},
        PlaceCase{"LinearHalfWay", Linear, 1.0f, {0.0f, 0.0f, -1.0f}, 0.25f, 0},
        PlaceCase{"LinearSilentBeyondMax", Linear, 1.0f, {0.0f, 0.0f, 40.0f}, 0.0f, 0},
        PlaceCase{"HalfBlendMixesWithFlat", Linear, 0.5f, {0.0f, 0.0f, 40.0f}, 0.25f, 0},
        PlaceCase{"RightOfTheListener", Logarithmic, 1.0f, {2.0f, 0.0f, 10.0f}, 0.5f, +1},
        PlaceCase{"LeftAndBehind", Logarithmic, 1.0f, {-1.0f, 0.0f, 9.0f}, 0.5f, -1}),
    [](const auto& p) { return p.param.name; });

TEST(SpatialGainEdges, ASourceHardToOneSideLeavesSomeSoundInTheFarEar) {
    engine::AudioSource source;
    source.spatial_blend = 1.0f;
    const StereoGain g = spatial_gain(source, 1.0f, glm::vec3(1.0f, 0.0f, 0.0f), Listener{});
    EXPECT_FLOAT_EQ(g.right, 1.0f);
    // pan_gain alone would silence the far side at full pan, so the spatial path must stop short
    // of that.
    EXPECT_GT(g.left, 0.3f);
    EXPECT_LT(g.left, 0.5f);
    // With no listener (no view camera) it plays flat.
    const StereoGain flat = spatial_gain(source, 0.7f, glm::vec3(100.0f), std::nullopt);
    EXPECT_FLOAT_EQ(flat.left, 0.7f);
    EXPECT_FLOAT_EQ(flat.right, 0.7f);
}

class Tracker : public ::testing::Test {
protected:
    // One second of clip at 1000 Hz; the device runs at 2000 Hz.
    PcmClip clip{1000, 1, std::vector<float>(1000, 0.0f)};
    VoiceTracker tracker{2000};

    VoiceTarget voice(std::uint64_t id, double seconds, bool loop = false) {
        return {id, &clip, seconds, 1.0f, {1.0f, 1.0f}, loop};
    }
    // The default step of 0.1 s moves a voice at pitch 1 on by 0.1 s of its clip, which is what
    // the positions in the tests below count on.
    std::vector<MixCommand> step(std::vector<VoiceTarget> voices, float dt = 0.1f) {
        return tracker.update(voices, dt);
    }
};

using Kind = MixCommand::Kind;

TEST_F(Tracker, ANewVoicePlaysFromWhereTheEngineHasItAtTheClipsRateAndPitch) {
    VoiceTarget v = voice(1, 0.25);
    v.pitch = 1.5f;
    const auto commands = step({v});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, Kind::Play);
    EXPECT_EQ(commands[0].clip, &clip);
    // Positions are in clip frames: 0.25 s at 1000 Hz is 250. The rate is clip frames per device
    // frame: 1.5 x 1000 / 2000 = 0.75.
    EXPECT_DOUBLE_EQ(commands[0].position, 250.0);
    EXPECT_DOUBLE_EQ(commands[0].rate, 0.75);
}

TEST_F(Tracker, AVoiceThatMovesOnAsExpectedNeedsNoCommandAndAChangedOneAnUpdate) {
    (void)step({voice(1, 0.0)});
    EXPECT_TRUE(step({voice(1, 0.1)}).empty());

    VoiceTarget quieter = voice(1, 0.2);
    quieter.gain.left = 0.5f;
    auto commands = step({quieter});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, Kind::Update);
    EXPECT_FLOAT_EQ(commands[0].gain_left, 0.5f);
    // The voice is where it was expected, so only its gain is sent and the mixer keeps its own
    // position.
    EXPECT_FALSE(commands[0].seek);

    // Moved by set_time: the mixer jumps too.
    commands = step({voice(1, 0.7)});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_TRUE(commands[0].seek);
    EXPECT_DOUBLE_EQ(commands[0].position, 700.0);
}

TEST_F(Tracker, ALoopWrappingAroundIsNotASeek) {
    (void)step({voice(1, 0.95, true)});
    // 0.95 s plus 0.1 s is 1.05 s, which wraps to 0.05 s in a clip of one second, so the position
    // is as expected.
    EXPECT_TRUE(step({voice(1, 0.05, true)}).empty());
}

TEST_F(Tracker, AVoiceGoneEarlyIsStoppedButOneThatRanOutIsLeftToFinish) {
    (void)step({voice(1, 0.2), voice(2, 0.85), voice(3, 0.3, true)});
    // Voice 2 would have reached 0.95 s of its one second, which already counts as ending, so it
    // gets no stop that would cut its tail. Voice 1 is only at 0.3 s, and voice 3 loops and would
    // never end by itself.
    const auto commands = step({});
    std::vector<std::uint64_t> stopped;
    for (const MixCommand& c : commands) {
        EXPECT_EQ(c.kind, Kind::Stop);
        stopped.push_back(c.voice);
    }
    std::sort(stopped.begin(), stopped.end());
    EXPECT_EQ(stopped, (std::vector<std::uint64_t>{1, 3}));
    // Voice 2 is forgotten as well, although no command was sent for it.
    EXPECT_EQ(tracker.voice_count(), 0u);

    // Paused and resumed: the same voice comes back where it was held.
    const auto resumed = step({voice(1, 0.2)});
    ASSERT_EQ(resumed.size(), 1u);
    EXPECT_EQ(resumed[0].kind, Kind::Play);
    EXPECT_DOUBLE_EQ(resumed[0].position, 200.0);
}

}  // namespace
}  // namespace kw::window

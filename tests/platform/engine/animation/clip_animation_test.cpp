/*
 * Checks clip playback without an engine: a ClipAnimation gets clips, is told to play, fade or
 * stop them, is advanced by explicit time steps and is then read through its states or its sampled
 * values. The first tests cover curve evaluation, then layers and cross-fades, then the wrap modes
 * and the lifetime of states, and last the blending of sampled curves. Steps change time and fade
 * weights, while sampling only reads what the states hold at that moment. The references returned
 * when clips are added are used to set layer, speed and time before playback.
 */
#include "platform/engine/animation/clip_animation.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kw::engine {
namespace {

Clip make_clip(std::string name, float length, WrapMode wrap = WrapMode::Once,
               std::vector<Curve> curves = {}) {
    return Clip{std::move(name), length, wrap, std::move(curves)};
}

// An empty result means that nothing drives the target, which differs from a target driven to 0.
std::optional<float> sampled(const ClipAnimation& animation, const std::string& target) {
    for (const auto& [name, value] : animation.sample()) {
        if (name == target) {
            return value;
        }
    }
    return std::nullopt;
}

TEST(CurveTest, EvaluatesLinearlyAndHoldsOutsideItsKeys) {
    // Two keys at time 1 make a jump from 10 to 20. At 1.5 the curve is therefore halfway from 20
    // down to 0, which gives 10, while 0.25 lies on the first ramp and gives 2.5. Times before the
    // first key or after the last take that key's value.
    const Curve ramp{"A.b", {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 20.0f}, {2.0f, 0.0f}}};
    struct Case {
        float time;
        float expected;
    };
    for (const Case& c : std::vector<Case>{
             {-1.0f, 0.0f}, {0.25f, 2.5f}, {1.5f, 10.0f}, {2.0f, 0.0f}, {5.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(ramp.evaluate(c.time), c.expected) << "at " << c.time;
    }
    // A curve without keys gives 0, and a single key gives its value even before its own time.
    EXPECT_FLOAT_EQ((Curve{"A.b", {}}.evaluate(0.5f)), 0.0f);
    EXPECT_FLOAT_EQ((Curve{"A.b", {{0.3f, 7.0f}}}.evaluate(0.0f)), 7.0f);
}

// Two clips on the base layer and one above, as a soldier's idle/walk under its shot.
class ClipAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Idle and walk share layer -1 and so replace each other; shoot keeps the default layer
        // and plays on beside them.
        animation.add_clip(make_clip("idle", 1.0f, WrapMode::Loop)).layer = -1;
        animation.add_clip(make_clip("walk", 1.0f, WrapMode::Loop)).layer = -1;
        animation.add_clip(make_clip("shoot", 0.5f));
    }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            animation.step(dt);
        }
    }
    ClipAnimation animation;
};

TEST_F(ClipAnimationTest, PlayStopsOnlyTheOtherStatesOfItsLayer) {
    ASSERT_TRUE(animation.play("idle"));
    ASSERT_TRUE(animation.play("shoot"));
    run(2, 0.1f);
    ASSERT_TRUE(animation.play("walk"));

    EXPECT_FALSE(animation.is_playing("idle"));
    // A state stopped by another play also goes back to time 0, though it had run for 0.2 s.
    EXPECT_FLOAT_EQ(animation.state("idle")->time, 0.0f);
    EXPECT_TRUE(animation.is_playing("walk"));
    EXPECT_FLOAT_EQ(animation.state("walk")->weight, 1.0f);
    EXPECT_TRUE(animation.is_playing("shoot"));
    EXPECT_NEAR(animation.state("shoot")->time, 0.2f, 1e-5f);

    // Playing a state that already plays keeps its time.
    ASSERT_TRUE(animation.play("shoot"));
    EXPECT_NEAR(animation.state("shoot")->time, 0.2f, 1e-5f);
}

TEST_F(ClipAnimationTest, UnknownNamesChangeNothing) {
    // Idle plays first, so that a failed call which stopped the layer anyway would show up in the
    // last check.
    animation.play("idle");
    EXPECT_EQ(animation.state("run"), nullptr);
    EXPECT_FALSE(animation.play("run"));
    EXPECT_FALSE(animation.cross_fade("run"));
    EXPECT_FALSE(animation.stop("run"));
    EXPECT_FALSE(animation.rewind("run"));
    EXPECT_FALSE(animation.is_playing("run"));
    EXPECT_TRUE(animation.is_playing("idle"));
}

TEST_F(ClipAnimationTest, CrossFadeMovesWeightsOverTheFadeAndThenStopsTheOldState) {
    animation.play("idle");
    animation.play("shoot");
    ASSERT_TRUE(animation.cross_fade("walk", 0.3f));
    // The fade has only been set up here; weights move when time is stepped.
    EXPECT_FLOAT_EQ(animation.state("walk")->weight, 0.0f);

    // Three steps of 0.05 s are half of the 0.3 s fade, so both weights meet at 0.5. The next
    // three finish it, and only then is idle stopped.
    run(3, 0.05f);
    EXPECT_NEAR(animation.state("walk")->weight, 0.5f, 1e-4f);
    EXPECT_NEAR(animation.state("idle")->weight, 0.5f, 1e-4f);
    EXPECT_TRUE(animation.is_playing("idle"));

    run(3, 0.05f);
    EXPECT_FLOAT_EQ(animation.state("walk")->weight, 1.0f);
    EXPECT_FALSE(animation.is_playing("idle"));
    EXPECT_FLOAT_EQ(animation.state("idle")->weight, 0.0f);
    // The other layer is not part of the fade.
    EXPECT_FLOAT_EQ(animation.state("shoot")->weight, 1.0f);
}

TEST_F(ClipAnimationTest, CrossFadeBackMidwayStartsFromTheCurrentWeights) {
    animation.play("idle");
    animation.cross_fade("walk", 0.4f);
    run(1, 0.1f);  // walk 0.25, idle 0.75
    animation.cross_fade("idle", 0.4f);
    // Half of the new 0.4 s fade has passed. Idle has gone half the way from 0.75 to 1, giving
    // 0.875, and walk half the way from 0.25 to 0, giving 0.125. A fade that restarted from 0 and
    // 1 would give 0.5 for both.
    run(2, 0.1f);
    EXPECT_NEAR(animation.state("idle")->weight, 0.875f, 1e-4f);
    EXPECT_NEAR(animation.state("walk")->weight, 0.125f, 1e-4f);
    run(2, 0.1f);
    EXPECT_FLOAT_EQ(animation.state("idle")->weight, 1.0f);
    EXPECT_FALSE(animation.is_playing("walk"));
}

TEST_F(ClipAnimationTest, ZeroFadeActsLikePlay) {
    animation.play("idle");
    // The switch is complete on return, with no step needed.
    animation.cross_fade("walk", 0.0f);
    EXPECT_FALSE(animation.is_playing("idle"));
    EXPECT_FLOAT_EQ(animation.state("walk")->weight, 1.0f);
}

TEST(ClipAnimationWrapTest, NormalizedTimeOverFramesFollowsTheWrapMode) {
    struct Case {
        const char* label;
        WrapMode wrap;
        float speed;
        float start;  // normalized
        int frames;
        float dt;
        float expected;  // normalized
        bool playing;
    };
    // The clip lasts 2 s, so the normalized result is the start plus frames * dt * speed / 2,
    // before wrapping. Five frames of 0.5 s give 1.25, which loops to 0.25; one frame of 4.5 s
    // gives 2.25 and must drop two whole loops, not one. Backwards from 0, the loop goes to -0.25
    // and wraps to 0.75. Once stops and returns to 0 at either end, while ClampForever stays at
    // the end it reached and still counts as playing.
    const std::vector<Case> cases = {
        {"once before its end", WrapMode::Once, 1.0f, 0.0f, 3, 0.5f, 0.75f, true},
        {"once at its end stops and rewinds", WrapMode::Once, 1.0f, 0.0f, 4, 0.5f, 0.0f, false},
        {"once at double speed", WrapMode::Once, 2.0f, 0.0f, 1, 0.5f, 0.5f, true},
        {"once backwards to its start", WrapMode::Once, -1.5f, 1.0f, 3, 0.5f, 0.0f, false},
        {"loop wraps", WrapMode::Loop, 1.0f, 0.0f, 5, 0.5f, 0.25f, true},
        {"loop wraps a long frame", WrapMode::Loop, 1.0f, 0.0f, 1, 4.5f, 0.25f, true},
        {"loop backwards", WrapMode::Loop, -1.0f, 0.0f, 1, 0.5f, 0.75f, true},
        {"clamp holds the end", WrapMode::ClampForever, 1.0f, 0.0f, 5, 0.5f, 1.0f, true},
        {"clamp backwards holds the start", WrapMode::ClampForever, -1.0f, 0.5f, 3, 0.5f, 0.0f,
         true},
        {"speed zero holds", WrapMode::Once, 0.0f, 0.5f, 3, 0.5f, 0.5f, true},
    };
    for (const Case& c : cases) {
        ClipAnimation animation;
        ClipState& state = animation.add_clip(make_clip("clip", 2.0f, c.wrap));
        state.speed = c.speed;
        // The start is set before play, which must begin from that time and not reset it to 0.
        state.set_normalized_time(c.start);
        animation.play("clip");
        for (int i = 0; i < c.frames; ++i) {
            animation.step(c.dt);
        }
        EXPECT_NEAR(state.normalized_time(), c.expected, 1e-5f) << c.label;
        EXPECT_EQ(animation.is_playing("clip"), c.playing) << c.label;
        // With a single clip, asking whether anything plays must agree with asking for it by name.
        EXPECT_EQ(animation.is_playing(), c.playing) << c.label;
    }
}

TEST(ClipAnimationWrapTest, ComponentWrapModeResetsEveryStateButLaterClipsKeepTheirs) {
    ClipAnimation animation;
    animation.add_clip(make_clip("a", 1.0f, WrapMode::Once));
    animation.add_clip(make_clip("b", 1.0f, WrapMode::ClampForever));
    // Rewrites the mode of the states that exist now; clip "c", added afterwards, keeps the mode
    // it came with.
    animation.set_wrap_mode(WrapMode::Loop);
    animation.add_clip(make_clip("c", 1.0f, WrapMode::Once));
    EXPECT_EQ(animation.state("a")->wrap_mode, WrapMode::Loop);
    EXPECT_EQ(animation.state("b")->wrap_mode, WrapMode::Loop);
    EXPECT_EQ(animation.state("c")->wrap_mode, WrapMode::Once);
}

TEST(ClipAnimationWrapTest, StateReferencesSurviveAddingClipsAndReplacingResetsTheState) {
    ClipAnimation animation;
    ClipState* first = &animation.add_clip(make_clip("a", 1.0f));
    // A hundred more clips would make storage that moves its elements on growth give "a" a new
    // address.
    for (int i = 0; i < 100; ++i) {
        animation.add_clip(make_clip("filler" + std::to_string(i), 1.0f));
    }
    animation.play("a");
    // Leaves "a" enabled and at 0.5 s, so that the checks on the replaced state prove a real
    // reset.
    animation.step(0.5f);
    EXPECT_EQ(animation.state("a"), first);
    // Adding a clip under a name already in use returns the same state object, now stopped, at
    // time 0 and with the new length.
    EXPECT_EQ(&animation.add_clip(make_clip("a", 3.0f)), first);
    EXPECT_FALSE(first->enabled);
    EXPECT_FLOAT_EQ(first->length, 3.0f);
    EXPECT_FLOAT_EQ(first->time, 0.0f);
}

// A camera kick clip: the yaw rises to 4 and falls back to 0 over 0.4 s.
Clip kick_clip() {
    return make_clip(
        "CameraSwitch", 0.4f, WrapMode::Once,
        {Curve{"CameraKick.CameraYawAmt", {{0.4f, 0.0f}, {0.0f, 0.0f}, {0.2f, 4.0f}}}});
}

TEST(ClipAnimationSampleTest, CurveValueFollowsTheClipAndLandsOnItsLastKey) {
    ClipAnimation animation;
    animation.add_clip(kick_clip());
    EXPECT_TRUE(animation.sample().empty());

    animation.play("CameraSwitch");
    std::vector<float> values;
    for (int i = 0; i < 4; ++i) {
        animation.step(0.1f);
        // A missing value is recorded as -1, which the clip never produces, so it can't pass for
        // the final 0.
        values.push_back(sampled(animation, "CameraKick.CameraYawAmt").value_or(-1.0f));
    }
    // The keys were given out of order; the last frame is the clip's end value, and after
    // that nothing drives the field any more.
    const std::vector<float> expected = {2.0f, 4.0f, 2.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(values[i], expected[i], 1e-4f) << "frame " << i;
    }
    EXPECT_FALSE(animation.is_playing());
    animation.step(0.1f);
    EXPECT_TRUE(animation.sample().empty());
}

TEST(ClipAnimationSampleTest, LayersOverrideAndWeightsBlend) {
    const std::string target = "Pose.lift";
    // One key makes the curve constant, so the expected blend depends on weights and layers alone
    // and no step is needed.
    auto constant = [&](std::string name, float value, int layer) {
        Clip clip = make_clip(std::move(name), 1.0f, WrapMode::Loop, {Curve{target, {{0, value}}}});
        return std::pair{clip, layer};
    };
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, float>> weights;  // state → weight; absent: stopped
        float expected;
    };
    // The higher layer takes its weight first and the lower one shares what is left. In the last
    // case high takes 0.5 and low gets half of the remaining 0.5, which is 0.25. The sum 10 * 0.5
    // + 0 * 0.25 is then divided by the total weight 0.75, giving 20/3.
    const std::vector<Case> cases = {
        {"higher layer at full weight overrides", {{"low", 1.0f}, {"high", 1.0f}}, 10.0f},
        {"higher layer at half weight blends down", {{"low", 1.0f}, {"high", 0.5f}}, 5.0f},
        {"lone state under full weight is normalised", {{"high", 0.3f}}, 10.0f},
        {"same layer averages by weight", {{"low", 0.25f}, {"low2", 0.75f}}, 3.0f},
        {"same layer over 1 is normalised", {{"low", 1.0f}, {"low2", 1.0f}}, 2.0f},
        {"partial layers leave the rest normalised", {{"low", 0.5f}, {"high", 0.5f}}, 20.0f / 3},
    };
    for (const Case& c : cases) {
        ClipAnimation animation;
        for (auto [clip, layer] :
             {constant("low", 0.0f, 0), constant("low2", 4.0f, 0), constant("high", 10.0f, 1)}) {
            animation.add_clip(clip).layer = layer;
        }
        for (const auto& [name, weight] : c.weights) {
            ClipState* state = animation.state(name);
            // Set directly, because play would give the state full weight and stop its neighbour
            // on the same layer.
            state->enabled = true;
            state->weight = weight;
        }
        EXPECT_NEAR(sampled(animation, target).value_or(-1.0f), c.expected, 1e-4f) << c.label;
    }
}

TEST(ClipAnimationSampleTest, StoppedStatesAndOtherTargetsAreLeftOut) {
    ClipAnimation animation;
    // The kick needs a layer of its own, otherwise playing it would stop Sway.
    animation.add_clip(kick_clip()).layer = 1;
    animation.add_clip(make_clip("Sway", 1.0f, WrapMode::Loop, {Curve{"Sway.x", {{0, 1.0f}}}}));
    animation.play("Sway");
    animation.play("CameraSwitch");
    animation.step(0.1f);
    // The stopped clip must vanish from the very next sample, without another step.
    animation.stop("CameraSwitch");
    const auto values = animation.sample();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].first, "Sway.x");
}

}  // namespace
}  // namespace kw::engine

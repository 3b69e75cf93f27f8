/*
 * Drives AudioSource and AudioMixer by hand, without an engine. A source keeps its clip, settings,
 * play position and running one-shots, and the mixer moves its registered sources on by the
 * seconds passed to step. After stepping, the tests read positions back from the sources, or ask
 * the mixer for the voices now sounding and their volumes. The table tests build a new source for
 * each case, so no case inherits a position from the one before.
 */
#include "platform/engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kw::engine {
namespace {

AudioClipRef clip(const char* name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{name, length, {}});
}

// A menu music source that ignores the pause and a soldier's footstep source.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        music.clip = clip("music", 10.0f);
        music.loop = true;
        music.ignore_listener_pause = true;
        steps.clip = clip("step", 1.0f);
        mixer.add_source(&music);
        mixer.add_source(&steps);
        // Adding a source a second time must not register it twice. A second entry would break the
        // count of 2 and could move steps on twice per step.
        mixer.add_source(&steps);
    }
    void run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            mixer.step(dt);
        }
    }
    // The sources are declared before the mixer, so the mixer, which was given their addresses, is
    // destroyed first.
    AudioSource music;
    AudioSource steps;
    AudioMixer mixer;
};

TEST_F(AudioMixerTest, PlayPauseStopOverSteps) {
    EXPECT_EQ(mixer.source_count(), 2u);
    steps.play();
    run(2, 0.1f);
    EXPECT_TRUE(steps.is_playing());
    EXPECT_NEAR(steps.time(), 0.2f, 1e-5f);

    // Pausing keeps the position: three more steps leave it at 0.2, and after unpause one step
    // brings it to 0.3.
    steps.pause();
    EXPECT_FALSE(steps.is_playing());
    EXPECT_TRUE(steps.is_paused());
    run(3, 0.1f);
    EXPECT_NEAR(steps.time(), 0.2f, 1e-5f);

    steps.unpause();
    run(1, 0.1f);
    EXPECT_TRUE(steps.is_playing());
    EXPECT_NEAR(steps.time(), 0.3f, 1e-5f);

    // Calling play on a source that is already playing starts it over at 0, unlike unpause.
    steps.play();
    EXPECT_FLOAT_EQ(steps.time(), 0.0f);
    steps.stop();
    EXPECT_FALSE(steps.is_playing());
    run(1, 0.1f);
    EXPECT_FLOAT_EQ(steps.time(), 0.0f);
}

TEST_F(AudioMixerTest, MainClipEndsOrWrapsAtItsLength) {
    struct Case {
        const char* label;
        float length;
        bool loop;
        float pitch;
        int frames;
        bool playing;
        float time;
    };
    // Each step adds 0.25 s times the pitch. At pitch 2, two steps reach the 1 s length; at pitch
    // 0.5, four steps reach 0.5. Five looping steps make 1.25, which wraps to 0.25. Landing
    // exactly on the length counts as the end, and a source that ended reads 0.
    const std::vector<Case> cases = {
        {"before its end", 1.0f, false, 1.0f, 3, true, 0.75f},
        {"at its end", 1.0f, false, 1.0f, 4, false, 0.0f},
        {"high pitch ends sooner", 1.0f, false, 2.0f, 2, false, 0.0f},
        {"low pitch ends later", 1.0f, false, 0.5f, 4, true, 0.5f},
        {"loop wraps", 1.0f, true, 1.0f, 5, true, 0.25f},
        {"unknown length ends at once", 0.0f, false, 1.0f, 1, false, 0.0f},
        {"unknown length loops nothing", 0.0f, true, 1.0f, 3, true, 0.0f},
        {"negative pitch holds", 1.0f, false, -1.0f, 8, true, 0.0f},
    };
    for (const Case& c : cases) {
        AudioSource source;
        source.clip = clip("c", c.length);
        source.loop = c.loop;
        source.pitch = c.pitch;
        AudioMixer local;
        local.add_source(&source);
        source.play();
        for (int i = 0; i < c.frames; ++i) {
            local.step(0.25f);
        }
        EXPECT_EQ(source.is_playing(), c.playing) << c.label;
        EXPECT_NEAR(source.time(), c.time, 1e-5f) << c.label;
    }
}

TEST_F(AudioMixerTest, PlayWithoutAClipDoesNothing) {
    AudioSource silent;
    silent.play();
    // A null one-shot must be dropped, not stored, because readers of one_shots use the clip
    // pointer of an entry.
    silent.play_one_shot(nullptr);
    EXPECT_FALSE(silent.is_playing());
    EXPECT_TRUE(silent.one_shots().empty());
}

TEST_F(AudioMixerTest, OneShotsLayerOverTheMainClipWithoutRestartingIt) {
    steps.loop = true;
    steps.play();
    run(2, 0.25f);
    steps.play_one_shot(clip("shot", 0.3f), 0.5f);
    steps.play_one_shot(clip("shell", 1.0f));
    EXPECT_TRUE(steps.is_playing());
    EXPECT_NEAR(steps.time(), 0.5f, 1e-5f);
    ASSERT_EQ(steps.one_shots().size(), 2u);

    // The 0.3 s shot is removed from the list, so the shell moves to index 0. The main clip goes
    // from 0.5 to its 1 s length and wraps to 0.
    run(2, 0.25f);  // the shot ends, the shell goes on, the main clip wraps
    ASSERT_EQ(steps.one_shots().size(), 1u);
    EXPECT_EQ(steps.one_shots()[0].clip->name, "shell");
    EXPECT_NEAR(steps.time(), 0.0f, 1e-5f);

    // A one-shot on a source with no main clip playing still sounds.
    music.play_one_shot(clip("click", 0.1f));
    EXPECT_FALSE(music.is_playing());
    EXPECT_EQ(music.one_shots().size(), 1u);

    // Stopping a source ends its one-shots as well as its main clip.
    steps.stop();
    EXPECT_TRUE(steps.one_shots().empty());
}

TEST_F(AudioMixerTest, GlobalPauseHoldsEverySourceButThoseIgnoringItAndResumes) {
    music.play();
    steps.play();
    steps.play_one_shot(clip("shot", 1.0f));
    run(1, 0.1f);

    mixer.set_paused(true);
    EXPECT_TRUE(mixer.paused());
    run(4, 0.1f);
    EXPECT_NEAR(steps.time(), 0.1f, 1e-5f);
    EXPECT_NEAR(steps.one_shots()[0].time, 0.1f, 1e-5f);
    // A source held by the global pause still reports that it is playing; its own pause would make
    // this false.
    EXPECT_TRUE(steps.is_playing());
    // Music ran through the pause: one step before it and four during it give 0.5.
    EXPECT_NEAR(music.time(), 0.5f, 1e-5f);
    // Held sources are left out of the voices, main clip and one-shot alike.
    const auto held = mixer.active_voices();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].source, &music);

    mixer.set_paused(false);
    run(1, 0.1f);
    EXPECT_NEAR(steps.time(), 0.2f, 1e-5f);
    // The three voices are music, steps and the shot on steps.
    EXPECT_EQ(mixer.active_voices().size(), 3u);
}

TEST_F(AudioMixerTest, ActiveVoicesCarryTheEffectiveVolume) {
    music.volume = 0.5f;
    music.play();
    music.play_one_shot(clip("click", 1.0f), 0.5f);
    steps.volume = 1.5f;
    steps.play();
    mixer.set_listener_volume(0.8f);

    // A voice's volume is source volume times one-shot volume times listener volume: 0.5 * 0.8 =
    // 0.4 for music and 0.5 * 0.5 * 0.8 = 0.2 for its click. The 1.5 on steps is held to 1, giving
    // 0.8. Voices follow the order of registration, with the main clip before its one-shots.
    auto voices = mixer.active_voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
    EXPECT_FALSE(voices[0].one_shot);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.2f);
    EXPECT_TRUE(voices[1].one_shot);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.8f);

    steps.mute = true;
    music.pause();
    voices = mixer.active_voices();
    // Pausing music silences its one-shot too, while a muted source stays in the list at volume 0.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].volume, 0.0f);

    mixer.remove_source(&steps);
    EXPECT_EQ(mixer.source_count(), 1u);
}

TEST(AudioSourceTest, DistanceGainFollowsTheRolloffAndTheSpatialBlend) {
    struct Case {
        const char* label;
        AudioRolloff rolloff;
        float blend;
        float distance;
        float gain;
    };
    // Linear gain falls from 1 at min to 0 at max: (10 - 5.5) / 9 = 0.5. Logarithmic gain is min /
    // distance, 1 / 4 = 0.25, with the distance held at max, so 40 gives 1 / 10. The blend mixes
    // that gain with 1: half of 0 plus half of 1 is 0.5.
    const std::vector<Case> cases = {
        {"flat ignores distance", AudioRolloff::Linear, 0.0f, 9.0f, 1.0f},
        {"linear inside min", AudioRolloff::Linear, 1.0f, 0.5f, 1.0f},
        {"linear halfway", AudioRolloff::Linear, 1.0f, 5.5f, 0.5f},
        {"linear beyond max", AudioRolloff::Linear, 1.0f, 20.0f, 0.0f},
        {"logarithmic", AudioRolloff::Logarithmic, 1.0f, 4.0f, 0.25f},
        {"logarithmic held at max", AudioRolloff::Logarithmic, 1.0f, 40.0f, 0.1f},
        {"half blend", AudioRolloff::Linear, 0.5f, 10.0f, 0.5f},
    };
    for (const Case& c : cases) {
        AudioSource source;
        source.rolloff = c.rolloff;
        source.spatial_blend = c.blend;
        source.min_distance = 1.0f;
        source.max_distance = 10.0f;
        EXPECT_NEAR(source.distance_gain(c.distance), c.gain, 1e-5f) << c.label;
    }
}

TEST(AudioSourceTest, SetTimeStaysInsideTheClip) {
    AudioSource source;
    source.clip = clip("c", 2.0f);
    source.play();
    // Positions outside the clip are clamped to its ends, and the length itself is allowed.
    source.set_time(5.0f);
    EXPECT_FLOAT_EQ(source.time(), 2.0f);
    source.set_time(-1.0f);
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

}  // namespace
}  // namespace kw::engine

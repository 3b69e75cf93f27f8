#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/core/log.hpp"
#include "platform/engine/core/transform.hpp"
#include "platform/window/engine_voices.hpp"
#include "window_audio_fixture.hpp"

namespace kw::window::testing {
namespace {

using ::testing::ElementsAre;

using EngineVoices = ListenerScene;

TEST_F(EngineVoices, MainClipsAndOneShotsArePlacedAgainstTheViewCamera) {
    auto& right = source("tone", {3.0f, 0.0f, 0.0f}, true);
    right.play_one_shot("blip");
    right.pitch = 1.25f;
    auto& left = source("tone", {-3.0f, 0.0f, 0.0f});
    left.volume = 0.5f;
    world->frame(0.1f);

    ClipCache clips;
    const std::vector<VoiceTarget> voices = engine_voices(*world, clips);
    ASSERT_EQ(voices.size(), 3u);
    const VoiceTarget& loop = voices[0];
    const VoiceTarget& blip = voices[1];
    const VoiceTarget& quiet = voices[2];
    EXPECT_TRUE(loop.loop);
    EXPECT_FALSE(blip.loop);  // one-shots never loop, whatever the source says
    EXPECT_EQ(loop.clip->frames(), 16000u);
    EXPECT_EQ(blip.clip->frames(), 1600u);
    EXPECT_NEAR(loop.seconds, 0.125, 1e-6);  // moved on at its pitch
    EXPECT_FLOAT_EQ(loop.pitch, 1.25f);
    EXPECT_NE(loop.id, blip.id);
    // 3 m away with logarithmic roll-off from 1 m: a third.
    EXPECT_NEAR(loop.gain.right, 1.0f / 3.0f, 1e-5f);
    EXPECT_LT(loop.gain.left, loop.gain.right);
    EXPECT_NEAR(quiet.gain.left, 0.5f / 3.0f, 1e-5f);
    EXPECT_LT(quiet.gain.right, quiet.gain.left);

    // Turned round, the listener hears them the other way.
    camera->transform().set_rotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    const std::vector<VoiceTarget> turned = engine_voices(*world, clips);
    EXPECT_GT(turned[0].gain.left, turned[0].gain.right);
}

TEST_F(EngineVoices, ListenerAndMasterVolumeScaleAndMutedPausedOrFarVoicesAreLeftOut) {
    auto& near = source("tone", {0.0f, 0.0f, 1.0f});
    auto& far = source("tone", {0.0f, 0.0f, 30.0f}, true);
    far.rolloff = engine::AudioRolloff::Linear;
    far.max_distance = 20.0f;
    world->frame(0.1f);
    ClipCache clips;

    audio->set_listener_volume(0.5f);
    std::vector<VoiceTarget> voices = engine_voices(*world, clips, {0.5f, 1.0f, 0.1f});
    ASSERT_EQ(voices.size(), 1u);  // the far one is beyond its reach
    EXPECT_FLOAT_EQ(voices[0].gain.left, 0.25f);
    // Each channel has its volume on top of the master volume.
    EXPECT_FLOAT_EQ(engine_voices(*world, clips, {0.5f, 0.5f, 1.0f})[0].gain.left, 0.125f);
    near.interface_channel = true;
    EXPECT_FLOAT_EQ(engine_voices(*world, clips, {0.5f, 0.5f, 0.2f})[0].gain.left, 0.05f);

    // Walking up to it, the far voice joins where the engine has it.
    near.stop();
    camera->transform().set_position({0.0f, 0.0f, 20.0f});
    voices = engine_voices(*world, clips);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_NEAR(voices[0].seconds, 0.1, 1e-6);

    far.mute = true;
    EXPECT_TRUE(engine_voices(*world, clips).empty());
    far.mute = false;
    audio->set_paused(true);
    EXPECT_TRUE(engine_voices(*world, clips).empty());
}

TEST_F(EngineVoices, ClipsWithoutSamplesAreLeftOutAndADamagedFileIsReportedOnce) {
    source("broken", {0.0f, 0.0f, 1.0f});
    auto& made = source("tone", {0.0f, 0.0f, 1.0f});
    // A clip made in code, with no samples to play; it is skipped without a log line of its own.
    made.clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"code", 1.0f, {}});
    made.play();

    // Before any frame: a clip the engine knows no length of ends at its first step.
    engine::LogCapture log;
    ClipCache clips;
    // Two calls with the same cache but one log line: the failed load is remembered, not tried and
    // reported again.
    EXPECT_TRUE(engine_voices(*world, clips).empty());
    EXPECT_TRUE(engine_voices(*world, clips).empty());
    EXPECT_THAT(log.lines(),
                ElementsAre("Audio: cannot play " + (assets / "sounds" / "broken.wav").string() +
                            ": no format chunk"));
}

TEST_F(EngineVoices, WithoutAViewCameraEverySourcePlaysFlat) {
    camera->set_active(false);
    source("tone", {30.0f, 0.0f, 0.0f});
    world->frame(0.1f);
    ClipCache clips;
    const std::vector<VoiceTarget> voices = engine_voices(*world, clips);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[0].gain.left, 1.0f);
    EXPECT_FLOAT_EQ(voices[0].gain.right, 1.0f);
}

}  // namespace
}  // namespace kw::window::testing

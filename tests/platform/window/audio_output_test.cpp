#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/engine/core/log.hpp"
#include "platform/window/audio_output.hpp"
#include "window_audio_fixture.hpp"

namespace kw::window::testing {
namespace {

using AudioDevice = ListenerScene;

// SDL's "disk" driver writes what the mixer thread makes to a file, in real time.
TEST_F(AudioDevice, TheMixerThreadPlaysWhatTheEngineSourcesPlayAtTheMasterVolume) {
    const std::filesystem::path raw = assets / "device_output.raw";
    std::filesystem::remove(raw);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    source("tone", {3.0f, 0.0f, 0.0f}, true);
    {
        AudioOutput output({"disk", 8000, 256});
        ASSERT_TRUE(output.audible());
        ASSERT_EQ(output.sample_rate(), 8000);
        output.set_volumes({0.5f, 1.0f, 1.0f});
        for (int i = 0; i < 15; ++i) {
            world->frame(0.02f);
            output.update(*world);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<float> samples;
    float value = 0.0f;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value))
        samples.push_back(value);
    ASSERT_GT(samples.size(), 200u);
    float left = 0.0f;
    float right = 0.0f;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        left = std::max(left, samples[i]);
        right = std::max(right, samples[i + 1]);
    }
    // The 0.5 tone 3 m to the right at half the master volume: a sixth of it on the right,
    // less on the left.
    EXPECT_NEAR(right, 0.5f / 6.0f, 1e-3f);
    EXPECT_GT(left, 0.01f);
    EXPECT_LT(left, right * 0.6f);
}

TEST_F(AudioDevice, WithNoDeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    engine::LogCapture log;
    source("tone", {0.0f, 0.0f, 1.0f});
    AudioOutput output({"no-such-driver", 48000, 512});
    EXPECT_FALSE(output.audible());
    EXPECT_EQ(output.sample_rate(), 0);
    world->frame(0.02f);
    output.update(*world);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("Audio: no sound device ("));
    EXPECT_TRUE(log.lines()[0].ends_with("); the game plays silently"));
    EXPECT_TRUE(audio->mixer().active_voices().size() == 1);
}

// The machine's own default: on one with no sound card (as CI) the single log line is all
// that is said, on standard error too.
TEST_F(AudioDevice, WithoutASoundCardTheDefaultDriverSaysNothingElse) {
    engine::LogCapture log;
    ::testing::internal::CaptureStderr();
    const bool audible = AudioOutput({"alsa", 48000, 512}).audible();
    const std::string said = ::testing::internal::GetCapturedStderr();
    if (audible)
        GTEST_SKIP() << "this machine has a sound card";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].starts_with("Audio: no sound device (ALSA: "));
    EXPECT_EQ(said, log.lines()[0] + "\n");
}

}  // namespace
}  // namespace kw::window::testing

// Cost of one device buffer of the sound mixer (1024 stereo frames at 48 kHz, 21.3 ms of sound)
// against the number of voices playing 44.1 kHz clips, with the gains changing every buffer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/window/voice_mixer.hpp"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    const auto voices = static_cast<std::uint64_t>(state.range(0));
    // 176,400 samples, four seconds at 44.1 kHz. The play commands carry this clip's address, so
    // it is declared before the mixer and outlives it.
    kw::window::PcmClip clip{44100, 1, std::vector<float>(44100 * 4)};
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    kw::window::VoiceMixer mixer(48000);
    for (std::uint64_t id = 1; id <= voices; ++id) {
        kw::window::MixCommand play;
        play.voice = id;
        play.clip = &clip;
        play.rate = 44100.0 / 48000.0 * (1.0 + 0.01 * static_cast<double>(id % 7));
        play.gain_left = play.gain_right = 0.5f;
        play.loop = true;
        mixer.apply(play);
    }
    std::vector<float> buffer(2 * 1024);
    float gain = 0.5f;
    for (auto _ : state) {
        // Climbs by 0.01 a buffer until it passes 0.9, then drops to 0.1. The right side gets one
        // minus this, so the two gains add up to 1 while both keep moving.
        gain = gain > 0.9f ? 0.1f : gain + 0.01f;
        for (std::uint64_t id = 1; id <= voices; ++id) {
            kw::window::MixCommand update;
            update.kind = kw::window::MixCommand::Kind::Update;
            update.voice = id;
            // 0.91875 clip samples per output frame, so a buffer of 1024 frames advances a voice
            // by about 941 samples.
            update.rate = 44100.0 / 48000.0;
            update.gain_left = gain;
            update.gain_right = 1.0f - gain;
            update.loop = true;
            mixer.apply(update);
        }
        mixer.render(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    // 1024 / 48000 s is about 21,333 microseconds: a result below that means mixing keeps ahead of
    // playback.
    state.SetLabel("of a 21.3 ms buffer");
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Arg(96)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

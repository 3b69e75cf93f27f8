#pragma once

#include <cstdint>
#include <vector>

namespace kw::sound_synth {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

// Seeded white noise; the same seed gives the same samples on every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    // Uniform in -1..1.
    float next();
    // Uniform in lo..hi.
    float range(float lo, float hi);

private:
    std::uint64_t state_;
};

// Second-order filter (the usual cookbook forms). Frequencies in Hz, below half the rate.
class Biquad {
public:
    static Biquad lowpass(float hz, float q = 0.707f);
    static Biquad highpass(float hz, float q = 0.707f);
    static Biquad bandpass(float hz, float q);
    float process(float x);
    // These coefficients with `other`'s memory: a filter retuned while it runs.
    Biquad with_state_of(const Biquad& other) const;

private:
    // The cookbook forms share their poles; only the zeros differ.
    static Biquad from(float b0, float b1, float b2, float cos_w, float alpha);

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Rises linearly over `attack` seconds, then falls by e every `decay` seconds. 0 before t = 0.
float envelope(float t, float attack, float decay);

int frames(float seconds);
// `seconds` of silence to lay sounds into.
Samples silence(float seconds);

// A burst of filtered noise laid into `out` from `start` seconds. Filters run in order.
struct Burst {
    float start = 0.0f;
    float length = 0.1f;  // seconds of noise written
    float amplitude = 1.0f;
    float attack = 0.0005f;
    float decay = 0.02f;
    std::vector<Biquad> filters;
};
void add_burst(Samples& out, Noise& noise, Burst burst);

// A sine whose pitch glides exponentially from `from_hz` to `to_hz` over `glide` seconds.
struct Tone {
    float start = 0.0f;
    float length = 0.2f;
    float amplitude = 1.0f;
    float from_hz = 120.0f;
    float to_hz = 50.0f;
    float glide = 0.1f;
    float attack = 0.001f;
    float decay = 0.08f;
};
void add_tone(Samples& out, Tone tone);

// Delayed, darker and quieter copies of the sound (street walls answering).
void add_echo(Samples& out, float delay, float gain, float lowpass_hz);

// The final touch of every sound: no DC, a gentle saturation, peak at `peak` (0..1) and a short
// fade at the end so that no clip stops on a step.
void finish(Samples& out, float peak, float drive = 1.5f);

// The loudest a sound may reach: -1.2 dBFS, so that after 16-bit rounding every file stays
// below -1 dBFS and a resampling player has room for the peaks between samples.
constexpr float kPeakCeiling = 0.87f;

// Holds every peak of `interleaved` (frames of `channels` samples) at or below `ceiling`: a gain
// that starts to fall `lookahead` seconds ahead of each loud moment, in a straight-edged slope
// rather than a step, and recovers over about `release` seconds. One gain for all channels of a
// frame keeps the stereo picture. Quieter sounds pass untouched.
void limit_peaks(Samples& interleaved, int channels, float ceiling = kPeakCeiling,
                 float lookahead = 0.0015f, float release = 0.05f);

}  // namespace kw::sound_synth

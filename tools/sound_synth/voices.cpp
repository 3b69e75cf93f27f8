#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound_synth/foley_parts.hpp"
#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

// A vowel's first three resonances, Hz.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kUh{640.0f, 1190.0f, 2390.0f};
constexpr Vowel kAh{730.0f, 1090.0f, 2440.0f};
constexpr Vowel kOh{570.0f, 840.0f, 2410.0f};

// A grunt or a groan: glottal pulses at a falling pitch through the resonances of a vowel that
// glides from `from` to `to`, with breath noise; a death ends with the body hitting the ground.
struct Cry {
    std::string_view name;
    float length;
    float voiced;  // seconds of voice
    float pitch_from, pitch_to;
    Vowel from, to;
    float breath;
    float fall_at;  // seconds; 0: no fall
};

const std::vector<Cry>& cries() {
    static const std::vector<Cry> table = {
        {"player_pain", 0.5f, 0.38f, 170.0f, 120.0f, kUh, kUh, 0.35f, 0.0f},
        {"player_death", 1.6f, 1.0f, 150.0f, 75.0f, kAh, kOh, 0.45f, 1.15f},
        {"soldier_pain", 0.55f, 0.4f, 135.0f, 95.0f, kAh, kUh, 0.3f, 0.0f},
        {"soldier_death", 1.5f, 0.9f, 125.0f, 65.0f, kAh, kOh, 0.4f, 1.0f},
    };
    return table;
}

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// Filters whose centre moves: rebuilt every block of samples, which is smooth enough for a
// glide over tenths of a second.
constexpr int kBlock = 64;

Sound make_cry(std::string_view name) {
    const auto found = std::find_if(cries().begin(), cries().end(),
                                    [name](const Cry& c) { return c.name == name; });
    if (found == cries().end())
        throw std::invalid_argument("no cry named " + std::string(name));
    const Cry& cry = *found;
    Noise noise = noise_for(name);
    Samples out(static_cast<std::size_t>(frames(cry.length)), 0.0f);
    const int voiced = frames(cry.voiced);
    double phase = 0.0;
    float wobble = 0.0f;
    Biquad f1 = Biquad::bandpass(cry.from.f1, 5.0f);
    Biquad f2 = Biquad::bandpass(cry.from.f2, 8.0f);
    Biquad f3 = Biquad::bandpass(cry.from.f3, 10.0f);
    Biquad breath = Biquad::bandpass(cry.from.f2, 2.0f);
    for (int i = 0; i < voiced; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(voiced);
        if (i % kBlock == 0) {
            const Vowel v{mix(cry.from.f1, cry.to.f1, t), mix(cry.from.f2, cry.to.f2, t),
                          mix(cry.from.f3, cry.to.f3, t)};
            // Keep each filter's state; swap only its coefficients.
            f1 = Biquad::bandpass(v.f1, 5.0f).with_state_of(f1);
            f2 = Biquad::bandpass(v.f2, 8.0f).with_state_of(f2);
            f3 = Biquad::bandpass(v.f3, 10.0f).with_state_of(f3);
            breath = Biquad::bandpass(v.f2, 2.0f).with_state_of(breath);
            // Slow random wander of the pitch: a strained voice is never steady.
            wobble = wobble * 0.9f + noise.next() * 0.1f;
        }
        const float pitch = mix(cry.pitch_from, cry.pitch_to, t * t) * (1.0f + 0.06f * wobble);
        phase += pitch / kSampleRate;
        phase -= std::floor(phase);
        // An open-then-closing glottis: a raised half sine over the first 40 % of each period.
        const double open = phase < 0.4 ? std::sin(std::numbers::pi * phase / 0.4) : 0.0;
        const auto pulse = static_cast<float>(open * open) - 0.2f;
        const float voice =
            f1.process(pulse) + 0.5f * f2.process(pulse) + 0.25f * f3.process(pulse);
        const float air = breath.process(noise.next()) * cry.breath;
        // Quick onset, a strained hold, a fading end.
        const float shape =
            std::min(t / 0.06f, 1.0f) * (t < 0.55f ? 1.0f : std::exp(-(t - 0.55f) * 6.0f));
        out[static_cast<std::size_t>(i)] += (voice + air) * shape;
    }
    if (cry.fall_at > 0.0f) {
        add_thunk(out, noise, cry.fall_at, 0.6f);
        add_burst(out, noise, {cry.fall_at, 0.3f, 0.3f, 0.002f, 0.06f, {Biquad::lowpass(400.0f)}});
        add_rustle(out, noise, cry.fall_at + 0.05f, 0.3f, 0.15f);
    }
    finish(out, 0.75f, 1.3f);
    return {std::string(name), 1, std::move(out)};
}

}  // namespace

std::span<const Recipe> voice_recipes() {
    static const std::vector<Recipe> list = recipes_of(cries(), &make_cry);
    return list;
}

}  // namespace kw::sound_synth

#include <cmath>
#include <iterator>
#include <string>

#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

// Sounds of the game rather than of the world: they answer the player and are heard flat,
// wherever the camera is.

// A tone written until it has died away (e^-5 of its peak), so that it never stops on a step.
float ring_length(float decay) {
    return 5.0f * decay;
}

// A note of a few harmonics, each `brightness` times the one below it, the higher ones dying
// away sooner.
void add_note(Samples& out, float at, float hz, float amplitude, float decay, int harmonics,
              float brightness) {
    float level = amplitude;
    for (int k = 1; k <= harmonics; ++k) {
        const float partial = hz * static_cast<float>(k);
        const float own_decay = decay / std::sqrt(static_cast<float>(k));
        add_tone(out,
                 {at, ring_length(own_decay), level, partial, partial, 0.1f, 0.008f, own_decay});
        level *= brightness;
    }
}

// A bright double tick that says "head shot" over the gunfire: two high, slightly inharmonic
// tones a short step apart, the second a fifth above.
Sound headshot_confirm(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.07f + ring_length(0.07f));
    add_burst(out, noise, {0.0f, 0.004f, 0.3f, 0.0001f, 0.001f, {Biquad::highpass(5000.0f)}});
    for (const float at : {0.0f, 0.07f}) {
        const float hz = at > 0.0f ? 2637.0f : 1760.0f;
        add_tone(out, {at, ring_length(0.07f), 0.8f, hz, hz, 0.1f, 0.0008f, 0.07f});
        add_tone(out,
                 {at, ring_length(0.025f), 0.25f, hz * 2.76f, hz * 2.76f, 0.1f, 0.0008f, 0.025f});
    }
    return finished(name, std::move(out), 0.5f, 1.0f);
}

// Mission completed: a rising major arpeggio that lands on a held octave over its root.
Sound mission_win(std::string_view name) {
    constexpr float kNotes[] = {523.25f, 659.25f, 783.99f};
    constexpr float kStep = 0.12f;
    constexpr float kHeld = 0.35f;  // decay of the last chord
    const float landing = kStep * static_cast<float>(std::size(kNotes));
    Samples out = silence(landing + ring_length(kHeld));
    float at = 0.0f;
    for (const float hz : kNotes) {
        add_note(out, at, hz, 0.6f, 0.18f, 5, 0.55f);
        at += kStep;
    }
    add_note(out, landing, 1046.5f, 0.7f, kHeld, 5, 0.5f);
    add_note(out, landing, 261.63f, 0.5f, kHeld, 4, 0.5f);
    return finished(name, std::move(out), 0.7f, 1.1f);
}

// Mission failed: a falling minor line, darker than the win, its last note sagging flat.
Sound mission_lose(std::string_view name) {
    constexpr float kLast = 0.44f;
    constexpr float kHeld = 0.4f;
    Samples out = silence(kLast + ring_length(kHeld));
    add_note(out, 0.0f, 392.0f, 0.6f, 0.2f, 3, 0.45f);
    add_note(out, 0.22f, 311.13f, 0.6f, 0.2f, 3, 0.45f);
    for (int k = 1; k <= 3; ++k) {
        const float partial = 261.63f * static_cast<float>(k);
        const float decay = kHeld / std::sqrt(static_cast<float>(k));
        add_tone(out, {kLast, ring_length(decay), 0.6f * std::pow(0.45f, static_cast<float>(k - 1)),
                       partial, partial * 0.96f, 1.2f, 0.01f, decay});
    }
    add_note(out, kLast, 130.81f, 0.45f, kHeld, 3, 0.4f);
    return finished(name, std::move(out), 0.7f, 1.1f);
}

constexpr Recipe kInterface[] = {
    {"headshot_confirm", &headshot_confirm},
    {"mission_win", &mission_win},
    {"mission_lose", &mission_lose},
};

}  // namespace

std::span<const Recipe> interface_recipes() {
    return kInterface;
}

}  // namespace kw::sound_synth

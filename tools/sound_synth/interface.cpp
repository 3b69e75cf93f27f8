#include <cmath>
#include <string>

#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

// Sounds of the game rather than of the world: they answer the player and are heard flat,
// wherever the camera is.

// A note of a few harmonics, each `brightness` times the one below it, all dying away together.
void add_note(Samples& out, float at, float hz, float length, float amplitude, float decay,
              int harmonics, float brightness) {
    float level = amplitude;
    for (int k = 1; k <= harmonics; ++k) {
        const float partial = hz * static_cast<float>(k);
        add_tone(out, {at, length, level, partial, partial, 0.1f, 0.008f,
                       decay / std::sqrt(static_cast<float>(k))});
        level *= brightness;
    }
}

// A bright double tick that says "head shot" over the gunfire: two high, slightly inharmonic
// tones a short step apart, the second a fifth above.
Sound headshot_confirm(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.4f);
    add_burst(out, noise, {0.0f, 0.004f, 0.3f, 0.0001f, 0.001f, {Biquad::highpass(5000.0f)}});
    for (const float at : {0.0f, 0.07f}) {
        const float hz = at > 0.0f ? 2637.0f : 1760.0f;
        add_tone(out, {at, 0.3f, 0.8f, hz, hz, 0.1f, 0.0008f, 0.07f});
        add_tone(out, {at, 0.15f, 0.25f, hz * 2.76f, hz * 2.76f, 0.1f, 0.0008f, 0.025f});
    }
    return finished(name, std::move(out), 0.5f, 1.0f);
}

// Mission completed: a rising major arpeggio that lands on a held octave over its root.
Sound mission_win(std::string_view name) {
    Samples out = silence(1.7f);
    constexpr float kNotes[] = {523.25f, 659.25f, 783.99f};
    float at = 0.0f;
    for (const float hz : kNotes) {
        add_note(out, at, hz, 0.5f, 0.6f, 0.18f, 5, 0.55f);
        at += 0.12f;
    }
    add_note(out, at, 1046.5f, 1.3f, 0.7f, 0.5f, 5, 0.5f);
    add_note(out, at, 261.63f, 1.3f, 0.5f, 0.55f, 4, 0.5f);
    return finished(name, std::move(out), 0.7f, 1.1f);
}

// Mission failed: a falling minor line, darker than the win, its last note sagging flat.
Sound mission_lose(std::string_view name) {
    Samples out = silence(1.9f);
    add_note(out, 0.0f, 392.0f, 0.5f, 0.6f, 0.2f, 3, 0.45f);
    add_note(out, 0.22f, 311.13f, 0.5f, 0.6f, 0.2f, 3, 0.45f);
    for (int k = 1; k <= 3; ++k) {
        const float partial = 261.63f * static_cast<float>(k);
        add_tone(out, {0.44f, 1.45f, 0.6f * std::pow(0.45f, static_cast<float>(k - 1)), partial,
                       partial * 0.96f, 1.2f, 0.01f, 0.6f});
    }
    add_note(out, 0.44f, 130.81f, 1.45f, 0.45f, 0.6f, 3, 0.4f);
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

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

// A report as layers: the bullet's supersonic crack, the muzzle blast, a low thump from the
// chamber, the action cycling, and the street's reverberant tail with a few discrete echoes.
struct Gunshot {
    std::string_view name;
    float length;  // seconds
    float crack, crack_hz;
    float blast, blast_hz, blast_decay;
    float thump, thump_hz, thump_decay;
    float tail, tail_hz, tail_decay;
    float action, action_at;
    float peak;
};

// clang-format off
constexpr Gunshot kGunshots[] = {
    // name            len  crack  hz     blast  hz    decay  thump  hz    decay  tail  hz    decay act  at     peak
    {"MP5A_fire",      0.7, 0.50, 2500, 1.00, 2800, 0.025, 0.50, 110, 0.030, 0.18, 1800, 0.12, 0.25, 0.045, 0.85},
    {"m4a1_fire",      1.0, 1.00, 3000, 1.00, 3500, 0.030, 0.60, 95,  0.040, 0.22, 1600, 0.20, 0.20, 0.050, 0.95},
    {"ShotGun_fire",   1.3, 0.40, 2000, 1.20, 1800, 0.060, 1.20, 70,  0.080, 0.30, 1200, 0.30, 0.00, 0.000, 1.00},
    {"AK47_fire",      1.1, 0.90, 2600, 1.10, 2600, 0.040, 0.90, 80,  0.050, 0.25, 1400, 0.24, 0.25, 0.055, 0.97},
    {"Ak74_fire",      1.0, 1.00, 3200, 1.00, 3200, 0.032, 0.65, 90,  0.040, 0.22, 1600, 0.22, 0.22, 0.050, 0.95},
    {"Awm_fire",       2.0, 1.30, 3000, 1.20, 2400, 0.050, 1.30, 60,  0.090, 0.35, 1100, 0.55, 0.00, 0.000, 1.00},
    {"P88_fire",       0.6, 0.60, 2800, 0.90, 3200, 0.020, 0.45, 130, 0.025, 0.15, 2000, 0.10, 0.30, 0.035, 0.80},
    {"Heavy_fire",     2.4, 1.40, 2500, 1.30, 1800, 0.070, 1.60, 50,  0.120, 0.40, 900,  0.70, 0.00, 0.000, 1.00},
    // A soldier's rifle down the street: no close blast highs, a longer echo.
    {"soldier_fire",   1.5, 0.70, 1800, 0.70, 1500, 0.050, 0.50, 70,  0.070, 0.40, 1000, 0.45, 0.00, 0.000, 0.80},
};
// clang-format on

const Gunshot& gunshot(std::string_view name) {
    for (const Gunshot& g : kGunshots) {
        if (g.name == name)
            return g;
    }
    throw std::invalid_argument("no gunshot named " + std::string(name));
}

Sound make_gunshot(std::string_view name) {
    const Gunshot& g = gunshot(name);
    Noise noise = noise_for(name);
    Samples out(static_cast<std::size_t>(frames(g.length)), 0.0f);
    if (g.crack > 0.0f)
        add_burst(out, noise,
                  {0.0f,
                   0.03f,
                   g.crack,
                   0.0002f,
                   0.004f,
                   {Biquad::highpass(g.crack_hz), Biquad::highpass(g.crack_hz)}});
    // Filtered noise carries far less power than a sine of the same amplitude: these factors
    // balance the layers so that the blast, not the thump, fills the report.
    constexpr float kBlastGain = 2.5f;
    constexpr float kThumpGain = 0.4f;
    add_burst(out, noise,
              {0.0f,
               0.4f,
               g.blast * kBlastGain,
               0.0008f,
               g.blast_decay,
               {Biquad::lowpass(g.blast_hz), Biquad::lowpass(g.blast_hz * 1.5f)}});
    // The blast's punch in the low mids.
    add_burst(out, noise,
              {0.0f,
               0.3f,
               g.blast * 0.6f * kBlastGain,
               0.001f,
               g.blast_decay * 1.5f,
               {Biquad::bandpass(g.blast_hz * 0.25f, 1.0f)}});
    add_tone(out, {0.0f, g.thump_decay * 6.0f, g.thump * kThumpGain, g.thump_hz * 2.0f,
                   g.thump_hz * 0.6f, 0.08f, 0.001f, g.thump_decay});
    add_burst(out, noise,
              {0.01f,
               g.length - 0.01f,
               g.tail,
               0.03f,
               g.tail_decay,
               {Biquad::lowpass(g.tail_hz), Biquad::highpass(80.0f)}});
    if (g.action > 0.0f) {
        add_burst(
            out, noise,
            {g.action_at, 0.03f, g.action, 0.0003f, 0.006f, {Biquad::bandpass(3800.0f, 4.0f)}});
        add_burst(out, noise,
                  {g.action_at + 0.035f,
                   0.03f,
                   g.action * 0.8f,
                   0.0003f,
                   0.006f,
                   {Biquad::bandpass(2600.0f, 5.0f)}});
    }
    // Facades answering: later echoes are darker and quieter; a short report has fewer.
    constexpr float kEchoes[] = {0.09f, 0.21f, 0.38f, 0.62f, 0.95f};
    float gain = g.tail * 1.4f;
    float dark = 2400.0f;
    for (float delay : kEchoes) {
        if (delay > g.length * 0.6f)
            break;
        add_echo(out, delay, gain, dark);
        gain *= 0.6f;
        dark *= 0.7f;
    }
    finish(out, g.peak, 2.0f);
    return {std::string(name), 1, std::move(out)};
}

}  // namespace

std::span<const Recipe> gunshot_recipes() {
    static const std::vector<Recipe> list = recipes_of(kGunshots, &make_gunshot);
    return list;
}

}  // namespace kw::sound_synth

/*
 * Builds short effect sounds by layering noise bursts, tones and clicks. Each recipe takes a noise
 * source for its name, opens a silent buffer, adds its layers at set times and passes the result
 * to finished(). The layers of a recipe draw from the same noise source, so adding, removing or
 * reordering one alters those after it. The table at the end pairs names with recipes, and
 * foley_recipes() hands it out.
 */
#include <string>
#include <vector>

#include "sound_synth/foley_parts.hpp"
#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

Sound weapon_switch(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.55f);
    add_rustle(out, noise, 0.0f, 0.3f, 0.5f);
    add_click(out, noise, 0.22f, 4000.0f, 0.8f);
    add_click(out, noise, 0.34f, 2600.0f, 1.0f);
    // Placed at the same moment as the second click, so the two are heard as one.
    add_thunk(out, noise, 0.34f, 0.35f);
    return finished(name, std::move(out), 0.6f);
}

// A boot on pavement: the heel's knock, then the sole rolling off with grit. Each of the four
// takes its own small differences from its name.
Sound footstep(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.28f);
    const float heel = noise.range(75.0f, 105.0f);
    // The pitch drops to 0.7 of its start within 30 ms, for example from 90 to 63 Hz.
    add_tone(out, {0.0f, 0.08f, 0.8f, heel, heel * 0.7f, 0.03f, 0.001f, 0.018f});
    add_burst(out, noise,
              {0.0f, 0.08f, 0.7f, 0.0008f, 0.014f, {Biquad::lowpass(noise.range(500.0f, 800.0f))}});
    const float roll = noise.range(0.025f, 0.045f);
    // Braced values are evaluated in order, so the amplitude is drawn before the filter's pitch,
    // and both before the burst's own noise.
    add_burst(out, noise,
              {roll,
               0.09f,
               noise.range(0.25f, 0.4f),
               0.006f,
               0.022f,
               {Biquad::bandpass(noise.range(2000.0f, 3200.0f), 1.2f)}});
    // Starts 10 ms after the roll and ends by 0.175 s at the latest, well inside the buffer.
    add_burst(out, noise, {roll + 0.01f, 0.12f, 0.12f, 0.01f, 0.04f, {Biquad::highpass(4000.0f)}});
    return finished(name, std::move(out), 0.55f);
}

Sound hit_body(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.3f);
    add_tone(out, {0.0f, 0.2f, 0.9f, 120.0f, 55.0f, 0.06f, 0.001f, 0.05f});
    add_burst(out, noise, {0.0f, 0.15f, 0.9f, 0.001f, 0.03f, {Biquad::lowpass(700.0f)}});
    add_burst(out, noise,
              {0.002f, 0.06f, 0.35f, 0.0005f, 0.01f, {Biquad::bandpass(1300.0f, 2.0f)}});
    return finished(name, std::move(out), 0.7f, 1.6f);
}

Sound hit_concrete(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.45f);
    // Two equal highpasses in a row double the steepness of the cut, leaving a thin crack.
    add_burst(out, noise,
              {0.0f,
               0.02f,
               1.0f,
               0.0002f,
               0.004f,
               {Biquad::highpass(2500.0f), Biquad::highpass(2500.0f)}});
    add_burst(out, noise, {0.0f, 0.2f, 0.5f, 0.001f, 0.025f, {Biquad::bandpass(900.0f, 1.2f)}});
    // Chips and grit falling back.
    float at = 0.02f;
    // Each click has 0.78 of the size before it, so the ninth is down to about 0.06. With the
    // longest gaps it comes at 0.34 s, still inside the 0.45 s buffer.
    float size = 0.45f;
    for (int i = 0; i < 9; ++i) {
        add_click(out, noise, at, noise.range(3000.0f, 7000.0f), size);
        at += noise.range(0.012f, 0.04f);
        size *= 0.78f;
    }
    add_burst(out, noise, {0.01f, 0.4f, 0.15f, 0.02f, 0.09f, {Biquad::bandpass(3000.0f, 0.8f)}});
    return finished(name, std::move(out), 0.7f, 1.5f);
}

Sound button_click(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.09f);
    add_burst(out, noise, {0.0f, 0.004f, 0.6f, 0.0001f, 0.001f, {Biquad::highpass(3000.0f)}});
    // This tone fills the whole buffer, but its short decay brings it below a thousandth of its
    // level by the end.
    add_tone(out, {0.0f, 0.09f, 0.8f, 1800.0f, 1650.0f, 0.03f, 0.0005f, 0.012f});
    add_tone(out, {0.0f, 0.05f, 0.3f, 2900.0f, 2800.0f, 0.03f, 0.0005f, 0.007f});
    return finished(name, std::move(out), 0.5f, 1.0f);
}

// The four footsteps share one function and differ through their names, so renaming an entry can
// change how it sounds.
constexpr Recipe kFoley[] = {
    {"weapon_switch", &weapon_switch}, {"footstep1", &footstep}, {"footstep2", &footstep},
    {"footstep3", &footstep},          {"footstep4", &footstep}, {"hit_body", &hit_body},
    {"hit_concrete", &hit_concrete},   {"Click", &button_click},
};

}  // namespace

std::span<const Recipe> foley_recipes() {
    // The span points at a constant table that lasts as long as the program, so callers may keep
    // it.
    return kFoley;
}

}  // namespace kw::sound_synth

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include "sound_synth/foley_parts.hpp"
#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

// The player's own body and gear, heard from a hand's breadth away: closer and brighter than
// the soldiers' steps down the street.

// Sling swivels and magazines in their pouches knocking together.
void add_gear_rattle(Samples& out, Noise& noise, float at, int knocks, float amplitude) {
    for (int i = 0; i < knocks; ++i) {
        add_click(out, noise, at, noise.range(3200.0f, 5200.0f), amplitude);
        at += noise.range(0.02f, 0.05f);
        amplitude *= 0.7f;
    }
}

// A boot set down and rolled off, with the gear answering. Each of the four takes its own small
// differences from its name.
Sound player_step(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.3f);
    const float heel = noise.range(80.0f, 110.0f);
    add_tone(out, {0.0f, 0.08f, 0.7f, heel, heel * 0.7f, 0.03f, 0.001f, 0.016f});
    add_burst(
        out, noise,
        {0.0f, 0.07f, 0.6f, 0.0006f, 0.012f, {Biquad::lowpass(noise.range(700.0f, 1000.0f))}});
    const float roll = noise.range(0.03f, 0.05f);
    add_burst(out, noise,
              {roll,
               0.1f,
               noise.range(0.3f, 0.45f),
               0.005f,
               0.025f,
               {Biquad::bandpass(noise.range(2200.0f, 3400.0f), 1.0f)}});
    add_gear_rattle(out, noise, noise.range(0.01f, 0.03f), 2, 0.12f);
    return finished(name, std::move(out), 0.5f);
}

// Pushing off: the soles scuff, the clothes and the gear lift, a short breath.
Sound player_jump(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.5f);
    add_burst(out, noise, {0.0f, 0.1f, 0.8f, 0.002f, 0.03f, {Biquad::bandpass(1600.0f, 1.0f)}});
    add_tone(out, {0.0f, 0.06f, 0.4f, 95.0f, 70.0f, 0.03f, 0.001f, 0.014f});
    add_rustle(out, noise, 0.02f, 0.3f, 0.5f);
    add_gear_rattle(out, noise, 0.05f, 3, 0.3f);
    add_burst(out, noise, {0.04f, 0.25f, 0.25f, 0.03f, 0.07f, {Biquad::bandpass(1100.0f, 1.2f)}});
    return finished(name, std::move(out), 0.55f);
}

// Both boots hitting the ground at once, the body's weight behind them, then the gear settling.
// The game plays it louder after a longer fall.
Sound player_land(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.6f);
    add_tone(out, {0.0f, 0.3f, 1.0f, 120.0f, 45.0f, 0.06f, 0.001f, 0.06f});
    add_burst(out, noise, {0.0f, 0.15f, 0.9f, 0.0008f, 0.03f, {Biquad::lowpass(650.0f)}});
    add_burst(out, noise,
              {0.004f, 0.08f, 0.45f, 0.0005f, 0.02f, {Biquad::bandpass(2600.0f, 1.0f)}});
    add_gear_rattle(out, noise, 0.03f, 4, 0.35f);
    add_rustle(out, noise, 0.02f, 0.25f, 0.3f);
    return finished(name, std::move(out), 0.8f, 1.6f);
}

// The trigger dropping on an empty chamber: the sear's hard tick, the hammer's lighter one.
Sound dry_fire(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.22f);
    add_click(out, noise, 0.0f, 3400.0f, 1.0f);
    add_click(out, noise, 0.045f, 2200.0f, 0.55f);
    add_thunk(out, noise, 0.045f, 0.2f);
    return finished(name, std::move(out), 0.6f, 1.0f);
}

// The rifle coming up to the cheek and the scope's ring turning through its detents, rising
// going in and falling coming out.
struct ScopeTurn {
    std::string_view name;
    float length;
    float detent_from_hz, detent_to_hz;
    int detents;
    float peak;
};

constexpr ScopeTurn kScopeTurns[] = {
    {"zoom_in", 0.36f, 2600.0f, 4200.0f, 3, 0.45f},
    {"zoom_out", 0.3f, 3800.0f, 2400.0f, 2, 0.4f},
};

Sound scope_turn(std::string_view name) {
    const auto* turn = std::find_if(std::begin(kScopeTurns), std::end(kScopeTurns),
                                    [name](const ScopeTurn& t) { return t.name == name; });
    if (turn == std::end(kScopeTurns))
        throw std::invalid_argument("no scope turn named " + std::string(name));
    Noise noise = noise_for(name);
    Samples out = silence(turn->length);
    add_rustle(out, noise, 0.0f, turn->length * 0.6f, 0.18f);
    add_scrape(out, noise, 0.03f, turn->length * 0.5f, 2800.0f, 0.12f);
    for (int i = 0; i < turn->detents; ++i) {
        const float along = turn->detents > 1 ? static_cast<float>(i) / (turn->detents - 1) : 0.0f;
        const float hz = turn->detent_from_hz + (turn->detent_to_hz - turn->detent_from_hz) * along;
        add_click(out, noise, 0.05f + 0.06f * static_cast<float>(i), hz, 1.0f);
    }
    return finished(name, std::move(out), turn->peak, 1.0f);
}

// A medic kit used: the pouch's hook-and-loop torn open, the injector's click and its hiss.
Sound medic_use(std::string_view name) {
    Noise noise = noise_for(name);
    Samples out = silence(0.95f);
    float at = 0.0f;
    for (int i = 0; i < 14; ++i) {
        add_burst(out, noise,
                  {at,
                   0.012f,
                   noise.range(0.4f, 0.8f),
                   0.0005f,
                   0.004f,
                   {Biquad::highpass(1800.0f), Biquad::lowpass(7000.0f)}});
        at += noise.range(0.008f, 0.014f);
    }
    add_rustle(out, noise, 0.12f, 0.2f, 0.3f);
    add_click(out, noise, 0.36f, 2900.0f, 0.9f);
    add_thunk(out, noise, 0.36f, 0.25f);
    add_burst(
        out, noise,
        {0.38f, 0.45f, 0.35f, 0.02f, 0.14f, {Biquad::highpass(4500.0f), Biquad::lowpass(9000.0f)}});
    return finished(name, std::move(out), 0.6f, 1.1f);
}

constexpr Recipe kPlayerFoley[] = {
    {"player_step1", &player_step}, {"player_step2", &player_step}, {"player_step3", &player_step},
    {"player_step4", &player_step}, {"player_jump", &player_jump},  {"player_land", &player_land},
    {"dry_fire", &dry_fire},        {"zoom_in", &scope_turn},       {"zoom_out", &scope_turn},
    {"medic_use", &medic_use},
};

}  // namespace

std::span<const Recipe> player_foley_recipes() {
    return kPlayerFoley;
}

}  // namespace kw::sound_synth

/*
 * Synthesises a stereo loop of city sound from filtered noise and saw waves. ambient_city renders
 * more than the loop needs: the bed, the cars and the horns each add into the same two buffers,
 * and the surplus is then folded over the start before scaling and interleaving. One Noise,
 * obtained for the sound's name, runs through the bed and then the cars, so adding, dropping or
 * moving a draw changes what comes after it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "sound_synth/sound_bank.hpp"

namespace kw::sound_synth {
namespace {

constexpr float kLoopSeconds = 16.0f;
// The end is played over the start for this long, so the loop has no seam.
constexpr float kSeamSeconds = 2.0f;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Both sides must have the same length: the cars and horns check their frame indexes against the
// left one only.
struct Stereo {
    Samples left, right;
};

// Low traffic rumble and wind, different noise on each side, swelling slowly.
void add_bed(Stereo& out, Noise& noise) {
    // Filters carry state from frame to frame, so each side gets its own set, while the noise
    // simply runs on.
    for (Samples* side : {&out.left, &out.right}) {
        Biquad rumble_a = Biquad::lowpass(160.0f);
        Biquad rumble_b = Biquad::lowpass(110.0f);
        Biquad wind = Biquad::bandpass(450.0f, 0.6f);
        Biquad hiss = Biquad::highpass(3000.0f);
        const float offset = noise.range(0.0f, kTwoPi);
        for (std::size_t i = 0; i < side->size(); ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // The swell stays between 0.5 and 1.0 and the gust between 0.2 and 1.0, so neither
            // ever falls silent. The offset shifts the first sine and the gust differently on each
            // side; the second sine moves both sides together.
            const float swell = 0.75f + 0.15f * std::sin(kTwoPi * 0.07f * t + offset) +
                                0.1f * std::sin(kTwoPi * 0.19f * t);
            const float gust = 0.6f + 0.4f * std::sin(kTwoPi * 0.05f * t + 2.0f * offset);
            (*side)[i] += 2.5f * rumble_b.process(rumble_a.process(noise.next())) * swell +
                          0.18f * wind.process(noise.next()) * gust +
                          0.015f * hiss.process(noise.next());
        }
    }
}

// A car passing down a street below: tyre and engine noise rising and falling and moving
// across from one side to the other.
void add_car(Stereo& out, Noise& noise, float centre, float width, float level, bool to_right) {
    Biquad tyres = Biquad::bandpass(noise.range(450.0f, 850.0f), 0.8f);
    Biquad engine = Biquad::lowpass(noise.range(140.0f, 220.0f));
    Biquad hiss = Biquad::bandpass(noise.range(2500.0f, 4000.0f), 1.0f);
    // Three widths from the centre the bell curve is down to exp(-4.5), about 0.01, so the cut
    // there is hardly heard. A car reaching past the buffer is clipped to it, and the fold in
    // ambient_city fades both ends of the buffer.
    const int first = std::max(0, frames(centre - 3.0f * width));
    const int last = std::min(static_cast<int>(out.left.size()), frames(centre + 3.0f * width));
    for (int i = first; i < last; ++i) {
        const float t = static_cast<float>(i) / kSampleRate - centre;
        const float near = std::exp(-(t * t) / (2.0f * width * width));
        // One draw feeds all three filters, so the bands are parts of one noise.
        const float x = noise.next();
        const float sound =
            (tyres.process(x) + 1.5f * engine.process(x) + 0.3f * hiss.process(x)) * near * level;
        // Reaches full left or right two widths from the centre and stays there.
        const float across =
            std::clamp(t / (2.0f * width), -1.0f, 1.0f) * (to_right ? 1.0f : -1.0f);
        // Equal-power panning: the angle runs from 0 (all left) to a quarter turn (all right), and
        // the squares of cosine and sine add up to 1. Midway both sides get about 0.71, so the car
        // does not dip as it crosses.
        const float angle = (across + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        out.left[static_cast<std::size_t>(i)] += sound * std::cos(angle);
        out.right[static_cast<std::size_t>(i)] += sound * std::sin(angle);
    }
}

// A far horn: two detuned saws, dark and short, echoed once.
void add_horn(Stereo& out, float at, float hz, float level, float pan) {
    Biquad dark = Biquad::lowpass(1100.0f);
    const int first = frames(at);
    const int count = frames(0.45f);
    double phase_a = 0.0;
    double phase_b = 0.0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.left.size()); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        phase_a += hz / kSampleRate;
        // The ratio puts the second saw about four semitones higher: 349 Hz is joined by about 440
        // Hz.
        phase_b += hz * 1.26 / kSampleRate;
        // Two fractions from 0 to 1 add up to at most 2; taking 1 off centres the wave on zero.
        const auto saw = static_cast<float>((phase_a - std::floor(phase_a)) +
                                            (phase_b - std::floor(phase_b)) - 1.0);
        // Rises over 20 ms and falls over the last 50 ms, so the horn neither starts nor stops
        // with a click.
        const float shape = std::min(t / 0.02f, 1.0f) * std::min((0.45f - t) / 0.05f, 1.0f);
        const float sound = dark.process(saw) * shape * level;
        const auto at_frame = static_cast<std::size_t>(first + i);
        out.left[at_frame] += sound * (1.0f - pan);
        out.right[at_frame] += sound * pan;
        // The echo comes 0.23 s later at 35 percent with the sides swapped: a pan of 0.3 sends 0.7
        // to the left directly and 0.7 of the echo to the right. What would fall past the end is
        // dropped.
        const std::size_t echo = at_frame + static_cast<std::size_t>(frames(0.23f));
        if (echo < out.left.size()) {
            out.left[echo] += sound * 0.35f * pan;
            out.right[echo] += sound * 0.35f * (1.0f - pan);
        }
    }
}

Sound ambient_city(std::string_view name) {
    Noise noise = noise_for(name);
    const auto total = static_cast<std::size_t>(frames(kLoopSeconds + kSeamSeconds));
    Stereo out{Samples(total, 0.0f), Samples(total, 0.0f)};
    add_bed(out, noise);
    for (int car = 0; car < 9; ++car) {
        const float centre = noise.range(0.5f, kLoopSeconds + kSeamSeconds - 0.5f);
        add_car(out, noise, centre, noise.range(0.8f, 1.8f), noise.range(0.25f, 0.6f),
                noise.next() > 0.0f);
    }
    // Both horns and their echoes, 0.68 s in all, lie between the 2 s fold and the 16 s loop end,
    // so the fold leaves them alone.
    add_horn(out, 4.3f, 349.0f, 0.05f, 0.3f);
    add_horn(out, 11.7f, 311.0f, 0.035f, 0.75f);

    // Fold the extra seconds over the start with an equal-power fade.
    const auto loop = static_cast<std::size_t>(frames(kLoopSeconds));
    const std::size_t seam = total - loop;
    for (Samples* side : {&out.left, &out.right}) {
        for (std::size_t i = 0; i < seam; ++i) {
            // At i = 0 the sine is 0 and the cosine 1, so the loop opens with the frame that
            // follows its last one and the wrap is continuous. By the end of the seam only the
            // original start is left.
            const float angle =
                static_cast<float>(i) / static_cast<float>(seam) * std::numbers::pi_v<float> / 2.0f;
            (*side)[i] = (*side)[i] * std::sin(angle) + (*side)[loop + i] * std::cos(angle);
        }
        // Only now may the tail go, as the fold above reads it.
        side->resize(loop);
    }
    // One normalisation for both sides keeps the stereo picture; no end fade (it loops).
    float loudest = 0.0f;
    for (std::size_t i = 0; i < loop; ++i)
        loudest = std::max({loudest, std::abs(out.left[i]), std::abs(out.right[i])});
    Samples interleaved(loop * 2);
    // Brings the peak to 0.5, so a loudest sample of 2.0 gives a gain of 0.25; silence stays
    // silent instead of dividing by zero.
    const float gain = loudest > 0.0f ? 0.5f / loudest : 0.0f;
    for (std::size_t i = 0; i < loop; ++i) {
        // Left goes to the even places, right to the odd ones.
        interleaved[2 * i] = out.left[i] * gain;
        interleaved[2 * i + 1] = out.right[i] * gain;
    }
    return {std::string(name), 2, std::move(interleaved)};
}

constexpr Recipe kAmbient[] = {{"ambient_city", &ambient_city}};

}  // namespace

std::span<const Recipe> ambient_recipes() {
    // The table has static storage, so the returned span stays valid for the whole run.
    return kAmbient;
}

}  // namespace kw::sound_synth

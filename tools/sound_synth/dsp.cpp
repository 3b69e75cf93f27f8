/*
 * Generates and shapes sound in buffers of float samples. silence() fixes a buffer's length,
 * add_burst and add_tone sum layers into it, add_echo repeats what is there so far, and finish()
 * sets the final level, so it belongs after the layers. limit_peaks works apart from these on
 * interleaved channels. Noise and Biquad carry state from sample to sample, so changing the order
 * of calls that share one changes the result.
 */
#include "sound_synth/dsp.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kw::sound_synth {

float Noise::next() {
    // splitmix64: small, fast and the same everywhere.
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits fill a double's precision as a fraction from 0 up to 1, which is then
    // stretched to -1..1: a fraction of 0.5 becomes 0.
    return static_cast<float>(static_cast<double>(z >> 11) * 0x1.0p-53 * 2.0 - 1.0);
}

float Noise::range(float lo, float hi) {
    // A draw of 0.5 for the range 75..105 becomes 0.75 of the way, or 97.5. Each call uses up one
    // draw and so shifts all later noise.
    return lo + (hi - lo) * (next() * 0.5f + 0.5f);
}

namespace {

struct Coefficients {
    float cos_w;
    float alpha;
};

Coefficients prepare(float hz, float q) {
    // The cap is 0.45 * 44100 = 19845 Hz, which keeps w below pi; at pi the sine, and alpha with
    // it, would fall to zero.
    const float w = 2.0f * std::numbers::pi_v<float> * std::min(hz, 0.45f * kSampleRate) /
                    static_cast<float>(kSampleRate);
    return {std::cos(w), std::sin(w) / (2.0f * q)};
}

}  // namespace

Biquad Biquad::from(float b0, float b1, float b2, float cos_w, float alpha) {
    // Dividing everything by a0 here spares process() a division per sample.
    const float a0 = 1.0f + alpha;
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = -2.0f * cos_w / a0;
    f.a2_ = (1.0f - alpha) / a0;
    return f;
}

Biquad Biquad::lowpass(float hz, float q) {
    const auto [c, alpha] = prepare(hz, q);
    return from((1.0f - c) / 2.0f, 1.0f - c, (1.0f - c) / 2.0f, c, alpha);
}

Biquad Biquad::highpass(float hz, float q) {
    const auto [c, alpha] = prepare(hz, q);
    return from((1.0f + c) / 2.0f, -(1.0f + c), (1.0f + c) / 2.0f, c, alpha);
}

Biquad Biquad::bandpass(float hz, float q) {
    const auto [c, alpha] = prepare(hz, q);
    return from(alpha, 0.0f, -alpha, c, alpha);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first; the other way round, both slots would hold the newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

Biquad Biquad::with_state_of(const Biquad& other) const {
    Biquad f = *this;
    f.x1_ = other.x1_;
    f.x2_ = other.x2_;
    f.y1_ = other.y1_;
    f.y2_ = other.y2_;
    return f;
}

float envelope(float t, float attack, float decay) {
    if (t < 0.0f)
        return 0.0f;
    // With an attack of 0 this branch is never taken, so nothing divides by zero. With attack
    // 0.001 and decay 0.02, t = 0.0005 gives 0.5 and t = 0.021 gives about 0.37.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / decay);
}

int frames(float seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

Samples silence(float seconds) {
    return Samples(static_cast<std::size_t>(std::max(0, frames(seconds))), 0.0f);
}

void add_burst(Samples& out, Noise& noise, Burst burst) {
    const int first = frames(burst.start);
    const int count = frames(burst.length);
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        const float t = static_cast<float>(i) / kSampleRate;
        // Noise and filters advance even for samples outside the buffer, so a burst cut off at
        // either end keeps the same waveform in the part that is heard.
        float x = noise.next();
        for (Biquad& filter : burst.filters)
            x = filter.process(x);
        if (at >= 0 && at < static_cast<int>(out.size()))
            out[static_cast<std::size_t>(at)] +=
                x * burst.amplitude * envelope(t, burst.attack, burst.decay);
    }
}

void add_tone(Samples& out, Tone tone) {
    const int first = frames(tone.start);
    const int count = frames(tone.length);
    const float ratio = tone.to_hz / tone.from_hz;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const int at = first + i;
        const float t = static_cast<float>(i) / kSampleRate;
        // Equal times give equal pitch ratios: from 120 to 50 Hz, halfway through the glide is
        // about 77 Hz. After the glide the pitch stays at to_hz. Both from_hz and glide are
        // divisors and must be above zero.
        const float hz = tone.from_hz * std::pow(ratio, std::min(t / tone.glide, 1.0f));
        // Phase is summed in cycles, since multiplying the time by a changing pitch would bend the
        // wave wrongly.
        phase += hz / kSampleRate;
        if (at >= 0 && at < static_cast<int>(out.size()))
            out[static_cast<std::size_t>(at)] +=
                static_cast<float>(std::sin(2.0 * std::numbers::pi * phase)) * tone.amplitude *
                envelope(t, tone.attack, tone.decay);
    }
}

void add_echo(Samples& out, float delay, float gain, float lowpass_hz) {
    const auto shift = static_cast<std::size_t>(frames(delay));
    // A negative delay becomes a huge unsigned shift and also returns here, leaving the sound as
    // it was.
    if (shift == 0 || shift >= out.size())
        return;
    Biquad dark = Biquad::lowpass(lowpass_hz);
    // Reading from a copy keeps the echo from feeding itself, so one call adds one repeat. The
    // buffer does not grow, and the tail is cut at its end.
    const Samples dry = out;
    for (std::size_t i = shift; i < out.size(); ++i)
        out[i] += dark.process(dry[i - shift]) * gain;
}

void finish(Samples& out, float peak, float drive) {
    Biquad dc = Biquad::highpass(25.0f);
    for (float& x : out)
        x = dc.process(x);
    float loudest = 0.0f;
    for (float x : out)
        loudest = std::max(loudest, std::abs(x));
    // Silence has no peak to scale to, and the division below would fail.
    if (loudest <= 0.0f)
        return;
    // Saturate the normalised sound a little (a real report overdrives the air and the
    // microphone), then set the peak.
    const float norm = std::tanh(drive);
    float shaped_peak = 0.0f;
    for (float& x : out) {
        // Dividing by norm maps the loudest sample to 1 while quieter ones rise: at drive 1.5,
        // half level comes out near 0.70.
        x = std::tanh(drive * x / loudest) / norm;
        shaped_peak = std::max(shaped_peak, std::abs(x));
    }
    const int fade = std::min(frames(0.005f), static_cast<int>(out.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= peak / shaped_peak;
        const auto left = static_cast<int>(out.size() - i);
        // The last sample gets factor 0. The fade follows the scaling, so a clip whose peak lies
        // in this stretch ends up quieter than `peak`.
        if (left <= fade)
            out[i] *= static_cast<float>(left - 1) / static_cast<float>(fade);
    }
}

void limit_peaks(Samples& interleaved, int channels, float ceiling, float lookahead,
                 float release) {
    const auto ch = static_cast<std::size_t>(std::max(1, channels));
    const std::size_t count = interleaved.size() / ch;
    const auto window = static_cast<std::size_t>(std::max(1, frames(lookahead)));
    // The gain each frame allows, with `window` frames of silence before the first one so that
    // a sound that starts loud gets its slope too.
    std::vector<float> allowed(window + count, 1.0f);
    for (std::size_t f = 0; f < count; ++f) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < ch; ++c)
            peak = std::max(peak, std::abs(interleaved[f * ch + c]));
        if (peak > ceiling)
            allowed[window + f] = ceiling / peak;
    }
    // Each frame's gain is at most what the next `window` frames allow and rises back slowly;
    // averaging the last `window` of those keeps it below what every frame allows (each term of
    // the average already looked ahead past that frame) and turns the fall into a slope.
    const float recover = 1.0f - std::exp(-1.0f / (release * static_cast<float>(kSampleRate)));
    std::vector<float> held(allowed.size(), 1.0f);
    float gain = 1.0f;
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        const auto ahead = allowed.begin() + static_cast<std::ptrdiff_t>(i);
        const float lowest = *std::min_element(
            ahead, ahead + static_cast<std::ptrdiff_t>(std::min(window, allowed.size() - i)));
        // Falls at once but rises by a small share of the remaining gap. With a release of 0.05 s,
        // a gain of 0.5 is back to about 0.82 after 2205 frames.
        gain = lowest < gain ? lowest : gain + (lowest - gain) * recover;
        held[i] = gain;
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < held.size(); ++i) {
        sum += held[i];
        // Dropping the oldest term keeps the sum at `window` entries. The first `window` rounds
        // only fill it, as they stand for the silence in front.
        if (i >= window)
            sum -= held[i - window];
        if (i < window)
            continue;
        const float smooth = std::min(1.0f, static_cast<float>(sum / static_cast<double>(window)));
        // Entry i of the gains belongs to frame i - window because of that silence, so the sound
        // itself is not delayed.
        for (std::size_t c = 0; c < ch; ++c)
            interleaved[(i - window) * ch + c] *= smooth;
    }
}

}  // namespace kw::sound_synth

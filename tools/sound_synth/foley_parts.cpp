/*
 * Builds small handling noises from one filtered noise burst each, with a short sine added where
 * the noise needs a pitched body, all drawn from the caller's generator.
 */
#include "sound_synth/foley_parts.hpp"

namespace kw::sound_synth {

void add_click(Samples& out, Noise& noise, float at, float hz, float amplitude) {
    add_burst(out, noise,
              {at,
               0.025f,
               amplitude,
               0.0002f,
               0.003f,
               {Biquad::bandpass(hz, 6.0f), Biquad::highpass(1500.0f)}});
    // The ring sits just under the click: for hz = 4000 it glides from 3600 to 3520 Hz.
    add_tone(out, {at, 0.06f, amplitude * 0.2f, hz * 0.9f, hz * 0.88f, 0.05f, 0.0005f, 0.012f});
}

// Attack and decay scale with length: a 0.18 s scrape peaks at 0.072 s and is down to about 18%
// when it stops.
void add_scrape(Samples& out, Noise& noise, float at, float length, float hz, float amplitude) {
    add_burst(out, noise,
              {at,
               length,
               amplitude,
               length * 0.4f,
               length * 0.35f,
               {Biquad::bandpass(hz, 1.5f), Biquad::highpass(600.0f)}});
}

void add_thunk(Samples& out, Noise& noise, float at, float amplitude) {
    add_burst(out, noise, {at, 0.06f, amplitude, 0.0005f, 0.012f, {Biquad::lowpass(900.0f)}});
    add_tone(out, {at, 0.08f, amplitude * 0.6f, 220.0f, 140.0f, 0.03f, 0.001f, 0.02f});
}

void add_rustle(Samples& out, Noise& noise, float at, float length, float amplitude) {
    add_burst(out, noise,
              {at,
               length,
               amplitude,
               length * 0.5f,
               length * 0.3f,
               {Biquad::bandpass(1800.0f, 0.7f), Biquad::lowpass(5000.0f)}});
}

}  // namespace kw::sound_synth

#pragma once

#include "sound_synth/dsp.hpp"

namespace kw::sound_synth {

// Small handling noises that reloads, switches and hits are built from. `at` in seconds.

// A metal click: a hard, short tick with a faint ring at `hz`.
void add_click(Samples& out, Noise& noise, float at, float hz, float amplitude);
// Metal sliding on metal or a magazine leaving its well: a swelling band of noise.
void add_scrape(Samples& out, Noise& noise, float at, float length, float hz, float amplitude);
// Something seated firmly: a dull knock with a low body.
void add_thunk(Samples& out, Noise& noise, float at, float amplitude);
// Cloth and hands moving.
void add_rustle(Samples& out, Noise& noise, float at, float length, float amplitude);

}  // namespace kw::sound_synth

#pragma once

#include <filesystem>
#include <vector>

#include "sound_synth/dsp.hpp"

namespace kw::sound_synth {

// A 16-bit PCM WAV file at kSampleRate of `channels` (1 or 2) interleaved channels; samples are
// held within -1..1 and rounded to the nearest step.
std::vector<unsigned char> encode_wav(const Samples& interleaved, int channels);

// Writes `bytes` to `path` unless the file already holds exactly them, so that rebuilding
// leaves unchanged sounds untouched. Returns true when it wrote; throws on a write error.
bool write_if_changed(const std::filesystem::path& path, const std::vector<unsigned char>& bytes);

}  // namespace kw::sound_synth

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kw::window {

// Decoded sound: interleaved float samples in -1..1.
struct PcmClip {
    int sample_rate = 0;  // frames per second, > 0
    int channels = 0;     // 1 or 2
    std::vector<float> samples;

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// A decoded clip, or why there is none.
struct PcmResult {
    std::optional<PcmClip> clip;
    std::string error;  // empty when `clip` is set
};

// Decodes a RIFF/WAVE file: PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo, any
// rate from 1 Hz to 384 kHz. A data chunk longer than the bytes present keeps what is there.
[[nodiscard]] PcmResult decode_wav(std::span<const unsigned char> bytes);
[[nodiscard]] PcmResult load_wav(const std::filesystem::path& path);

}  // namespace kw::window

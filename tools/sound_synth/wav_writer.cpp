/*
 * Turns float samples into the bytes of a WAV file in memory, then puts bytes on disk only when
 * they differ from what is there. The two steps share no state: the encoder builds header and data
 * in one buffer, and the writer compares and stores any bytes it is given.
 */
#include "sound_synth/wav_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace kw::sound_synth {
namespace {

// Lowest byte first, as RIFF needs on any host: value 0x0102 with bytes = 2 appends 02, then 01.
void put(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFFU));
}

void put_tag(std::vector<unsigned char>& out, std::string_view tag) {
    for (char c : tag)
        out.push_back(static_cast<unsigned char>(c));
}

}  // namespace

std::vector<unsigned char> encode_wav(const Samples& interleaved, int channels) {
    const auto data_bytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto block = static_cast<std::uint32_t>(channels * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + data_bytes);
    put_tag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 gives 36.
    put(out, 36 + data_bytes, 4);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, static_cast<std::uint32_t>(channels), 2);
    put(out, kSampleRate, 4);
    put(out, kSampleRate * block, 4);
    put(out, block, 2);
    put(out, 16, 2);
    put_tag(out, "data");
    put(out, data_bytes, 4);
    for (float x : interleaved) {
        // Clamping comes before the cast so the result fits 16 bits: 1.0 gives 32767, -1.0 gives
        // -32767.
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
        put(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

bool write_if_changed(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)),
                                                 std::istreambuf_iterator<char>());
            if (old == bytes)
                return false;
        }
    }
    // Written beside and renamed over, so that a game reading the folder never sees half a file.
    std::filesystem::path part = path;
    part += ".part";
    {
        // The inner scope closes the stream, flushing its buffer, before the rename.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + part.string());
    }
    std::filesystem::rename(part, path);
    return true;
}

}  // namespace kw::sound_synth
